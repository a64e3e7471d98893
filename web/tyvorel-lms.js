// SPDX-License-Identifier: GPL-3.0-or-later
// Reports the drill's results to a learning management system that launched the page as a
// SCORM 1.2 package. The score of a test is its first check after the deal (the report then
// shows every right command, so later checks test nothing); the best of them since the launch
// is sent, passed from 95 % on. A page that no such system launched behaves as if this script
// were not there.
'use strict';

(function () {
    // The band the drill calls "Vyhovující výsledky", and the package's mastery score.
    const passingPercent = 95;
    // How far up the frames the API is looked for, as the SCORM run-time's own search does.
    const parentsSearched = 7;

    // The API of a window or of the windows above it, parentsSearched in all; null when none
    // has it, or when one is on another site and may not be looked into.
    function apiAbove(start) {
        let frame = start;
        try {
            for (let step = 0; frame && step < parentsSearched; ++step) {
                if (frame.API && typeof frame.API.LMSInitialize === 'function')
                    return frame.API;
                if (!frame.parent || frame.parent === frame)
                    break;
                frame = frame.parent;
            }
        } catch (otherSite) {
            console.warn('tyvorel-lms: a frame of another site ends the search:', otherSite);
        }
        return null;
    }

    function openerApi() {
        try {
            return window.opener ? apiAbove(window.opener) : null;
        } catch (otherSite) {
            return null;
        }
    }

    const api = apiAbove(window.parent !== window ? window.parent : null) || openerApi();
    if (!api)
        return;

    // One line under the drill says that the grade does not reach the system; the drill goes on.
    let problemLine = null;
    function showRefusal(call, code) {
        if (!problemLine) {
            problemLine = document.createElement('p');
            problemLine.id = 'lms-problem';
            problemLine.className = 'note';
            problemLine.setAttribute('role', 'status');
            problemLine.style.fontWeight = 'bold';
            const stage = document.getElementById('stage');
            if (stage && stage.parentNode)
                stage.parentNode.insertBefore(problemLine, stage.nextSibling);
            else document.body.appendChild(problemLine);
        }
        problemLine.textContent =
            `Výukový systém výsledek nepřijal (chyba ${code}), do hodnocení se proto nezapíše; ` +
            'v procvičování můžete pokračovat.';
        console.warn(`tyvorel-lms: ${call} refused, error ${code}`);
    }

    // Calls the API; a refusal, whether by the answer or by the error code, is shown. Returns
    // the answer, or null after a refusal.
    function call(name, ...args) {
        let answer;
        let code;
        try {
            answer = api[name](...args);
            code = String(api.LMSGetLastError());
        } catch (error) {
            console.error(`tyvorel-lms: ${name}:`, error);
            showRefusal(name, '–');
            return null;
        }
        const refused = name === 'LMSGetValue' ? false : String(answer) !== 'true';
        if (refused || (code !== '0' && code !== '')) {
            showRefusal(`${name}(${args.join(', ')})`, code === '' ? String(answer) : code);
            return null;
        }
        return answer;
    }

    if (call('LMSInitialize', '') === null)
        return;
    let finished = false;

    // What this attempt already holds counts as the best so far: a visit that resumes it never
    // lowers its score.
    let best = null;
    const stored = call('LMSGetValue', 'cmi.core.score.raw');
    if (stored !== null && /^\d+(\.\d+)?$/.test(String(stored)))
        best = Number(stored);

    function send(result) {
        const percent = Math.trunc(result.percent);
        const values = [
            ['cmi.core.score.min', '0'],
            ['cmi.core.score.max', '100'],
            ['cmi.core.score.raw', String(percent)],
            ['cmi.core.lesson_status', percent >= passingPercent ? 'passed' : 'failed'],
        ];
        // Numbered by the pair, so that interaction n is the same pair for every pupil, and
        // written in that order, as a new n must follow the last; the id and the response are
        // lines of the command list (TyvorObsahCombo.txt).
        for (const row of [...result.rows].sort((a, b) => a.pair - b.pair)) {
            const n = `cmi.interactions.${row.pair}`;
            values.push(
                [`${n}.id`, `pair-${String(row.pair + 1).padStart(2, '0')}`],
                [`${n}.type`, 'fill-in'],
                [`${n}.student_response`, row.chosen >= 0 ? String(row.chosen + 1) : ''],
                [`${n}.result`, row.right ? 'correct' : 'wrong']
            );
        }
        for (const [element, value] of values)
            if (call('LMSSetValue', element, value) === null)
                return;
        // At once: a page that is closing may no longer send anything.
        call('LMSCommit', '');
    }

    // Called by the program after every check (web/ScoreToPage.cpp); must never throw back.
    window.tyvorelCheckGraded = function (result) {
        try {
            if (finished || !result.firstOfDeal || (best !== null && result.percent <= best))
                return;
            best = result.percent;
            send(result);
        } catch (error) {
            console.error('tyvorel-lms:', error);
        }
    };

    window.addEventListener('pagehide', () => {
        if (finished)
            return;
        finished = true;
        call('LMSFinish', '');
    });
})();
