# SPDX-License-Identifier: GPL-3.0-or-later
"""The drill played by a learning management system, as its SCORM player frames it: a host page
on this computer holds scorm-again's SCORM 1.2 runtime as window.API and the drill in a frame,
served as a school's LMS may serve it (the program as application/octet-stream). One whole
visit (first check, corrected check, new deals, leaving), a page with no API, and an LMS that
refuses."""

import json
import os
import shutil
import unittest

import test_form
from browser import READ_PROBE
from drillpage import ROWS, DrillPageTest, Shown, percentage, verdict

HOST_PAGE = 'lms-host.html'
RUNTIME = 'scorm-again/dist/scorm12.js'
# The page script's line when the LMS refuses, for the error code 101 the refusing API gives.
REFUSAL_LINE = ('Výukový systém výsledek nepřijal (chyba 101), do hodnocení se proto nezapíše; '
                'v procvičování můžete pokračovat.')

IN_FRAME = "document.getElementById('sco').contentWindow"
# Read by the frame's own script: its memory is of the frame's WebAssembly, not the host's.
READ_PROBE_IN_FRAME = f"{IN_FRAME}.eval({json.dumps(READ_PROBE)})"
CANVAS_OFFSET_IN_FRAME = r"""
(() => {
    const frame = document.getElementById('sco');
    const canvas = frame.contentDocument && frame.contentDocument.querySelector('canvas');
    if (!canvas)
        return null;
    const outer = frame.getBoundingClientRect();
    const inner = canvas.getBoundingClientRect();
    return [Math.round(outer.left + inner.left), Math.round(outer.top + inner.top)];
})()
"""
REFUSAL_SHOWN = f"""
(() => {{
    const line = {IN_FRAME}.document.getElementById('lms-problem');
    return line && line.offsetHeight > 0 ? line.textContent : null;
}})()
"""


class LmsTest(DrillPageTest):

    site_types = {'.wasm': 'application/octet-stream'}

    # The form's own helpers: picking an item with the mouse, pressing a button, the report.
    pick = test_form.FormTest.pick
    press_button = test_form.FormTest.press_button
    check = test_form.FormTest.check
    report_lines = test_form.FormTest.report_lines
    answer_boxes = test_form.FormTest.answer_boxes
    commands = test_form.FormTest.commands

    def setUp(self):
        super().setUp()
        lms = os.environ.get('TYVOREL_WEB_LMS')
        if not lms or not os.path.isfile(os.path.join(lms, RUNTIME)):
            self.fail('TYVOREL_WEB_LMS must name the node_modules of tests/web/lms (scripts/build-web installs it)')
        shutil.copy(os.path.join(lms, RUNTIME), self.site.path('scorm12.js'))
        shutil.copy(os.path.join(os.path.dirname(__file__), 'lms', 'host.html'), self.site.path(HOST_PAGE))

    # The drill in its frame

    def probe(self):
        text = self.browser.evaluate(READ_PROBE_IN_FRAME)
        return Shown(text) if text else None

    def canvas_offset(self, shown):
        offset = self.browser.evaluate(CANVAS_OFFSET_IN_FRAME)
        self.assertIsNotNone(offset, 'the frame has no canvas')
        return (offset[0] - shown.screen[0], offset[1] - shown.screen[1])

    def open_host(self, query):
        self.open_page(f'{self.site.url}{HOST_PAGE}?{query}')
        return self.wait_for_form()

    def new_deal(self):
        self.press_button('Button1')
        return self.wait_until(
            lambda shown: shown if all(box['index'] == -1 for box in self.answer_boxes(shown)) else None,
            'the new deal')

    # The LMS's side

    def calls(self):
        return self.browser.evaluate('window.lmsCalls')

    def runtime(self):
        return self.browser.evaluate('window.lmsData()')

    def frame_evaluate(self, expression):
        return self.browser.evaluate(f'{IN_FRAME}.eval({json.dumps(expression)})')

    # The pairs' right commands: learnt from the first report, by the texts a row shows.

    def learn_right_items(self, shown):
        commands = self.commands
        lines = self.report_lines(shown)
        self.right = {}
        for row in range(1, ROWS + 1):
            command = lines[2 + row].split('\t')[2]
            self.right[self.row_pair_texts(shown, row)] = commands.index(command)

    @staticmethod
    def row_pair_texts(shown, row):
        return (shown.control(f'Edit{2 + row}')['text'], shown.control(f'Edit{24 + row}')['text'])

    def answer_right(self, rows):
        """Picks the right command in the first `rows` rows; returns row -> the item picked."""
        shown = self.probe()
        picked = {}
        for row in range(1, rows + 1):
            picked[row] = self.right[self.row_pair_texts(shown, row)]
            self.pick(row, picked[row])
        return picked

    def expected_interactions(self, shown, picked):
        """What the runtime should hold for the test now shown with these picks, by pair."""
        expected = {}
        for row in range(1, ROWS + 1):
            pair = self.right[self.row_pair_texts(shown, row)]
            chosen = picked.get(row)
            expected[str(pair)] = {
                'id': f'pair-{pair + 1:02d}',
                'type': 'fill-in',
                'student_response': '' if chosen is None else str(chosen + 1),
                'result': 'correct' if chosen == pair else 'wrong',
            }
        return expected

    def assert_runtime_holds(self, right, interactions):
        data = self.runtime()
        score = data['core']['score']
        self.assertEqual((score['min'], score['max'], score['raw']), ('0', '100', str(percentage(right))))
        self.assertEqual(data['core']['lesson_status'], 'passed' if percentage(right) >= 95 else 'failed')
        held = {n: {key: entry[key] for key in ('id', 'type', 'student_response', 'result')}
                for n, entry in data['interactions'].items()}
        self.assertEqual(held, interactions)

    def assert_sent_once_and_committed(self, calls):
        """A result's calls: SCORM 1.2 elements only, each accepted, then one commit."""
        self.assertTrue(calls, 'nothing was sent')
        self.assertEqual([call['name'] for call in calls[:-1]], ['LMSSetValue'] * (len(calls) - 1))
        self.assertEqual((calls[-1]['name'], calls[-1]['args']), ('LMSCommit', ['']))
        for call in calls:
            self.assertEqual(call['answer'], 'true', call)
        elements = [call['args'][0] for call in calls[:-1]]
        for element in elements:
            self.assertRegex(element, r'^cmi\.(core\.(score\.(min|max|raw)|lesson_status)|'
                                      r'interactions\.\d+\.(id|type|student_response|result))$')
        raw = [call['args'][1] for call in calls if call['args'][:1] == ['cmi.core.score.raw']]
        self.assertEqual(len(raw), 1)
        self.assertRegex(raw[0], r'^\d+$')

    def test_a_visit_sends_the_best_first_check_and_finishes_on_leaving(self):
        shown = self.open_host('api=scorm-again')
        # Started and asked for what the attempt holds, nothing sent.
        self.assertEqual([(call['name'], call['args']) for call in self.calls()],
                         [('LMSInitialize', ['']), ('LMSGetValue', ['cmi.core.score.raw'])])
        self.assertEqual(self.runtime()['core']['score']['raw'], '')
        visit = {'start': self.calls()}

        # A check with nothing answered is a test too: 0 %, every pair wrong.
        shown = self.check()
        self.learn_right_items(shown)
        sent = self.calls()[len(visit['start']):]
        self.assert_sent_once_and_committed(sent)
        self.assert_runtime_holds(0, self.expected_interactions(shown, {}))
        first_interactions = self.expected_interactions(shown, {})
        visit['first check, nothing answered'] = sent

        cases = [
            # (case, a new deal first, rows answered right, whether the runtime's result changes)
            ('a corrected check of the same deal is no test', False, 3, False),
            ('a new deal, 20 right: 90 %, failed', True, 20, True),
            ('a new deal and a worse first check: kept', True, 0, False),
            ('a new deal, 21 right: 95 %, passed', True, 21, True),
        ]
        best_right, best_interactions = 0, first_interactions
        for case, deal, right, changes in cases:
            with self.subTest(case=case):
                if deal:
                    self.new_deal()
                picked = self.answer_right(right)
                before = len(self.calls())
                shown = self.check()
                sent = self.calls()[before:]
                visit[case] = sent
                if changes:
                    self.assert_sent_once_and_committed(sent)
                    best_right, best_interactions = right, self.expected_interactions(shown, picked)
                else:
                    self.assertEqual(sent, [])
                self.assert_runtime_holds(best_right, best_interactions)

        # Leaving the drill finishes once.
        before = len(self.calls())
        self.browser.evaluate("document.getElementById('sco').src = 'about:blank'")
        self.browser.wait_for(lambda: len(self.calls()) > before, 20, 'LMSFinish')
        left = self.calls()[before:]
        visit['leaving'] = left
        self.assertEqual([(call['name'], call['args'], call['answer']) for call in left], [('LMSFinish', [''], 'true')])
        self.assertEqual(self.browser.evaluate('window.lmsRuntime.isTerminated()'), True)
        # Every call's error code was asked for.
        self.assertEqual(self.browser.evaluate('window.lmsErrorQueries'), len(self.calls()))
        self.keep_visit(visit)

    def keep_visit(self, visit):
        """What the runtime received, for whoever reads the test's artifacts."""
        folder = os.environ.get('TYVOREL_WEB_ARTIFACTS')
        if folder:
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, 'lms-visit.json'), 'w', encoding='utf-8') as file:
                json.dump(visit, file, ensure_ascii=False, indent=1)

    def test_a_resumed_attempt_keeps_its_better_score(self):
        self.open_host('api=scorm-again&stored=80')
        self.check()
        self.assertEqual([call['name'] for call in self.calls()], ['LMSInitialize', 'LMSGetValue'])
        self.assertEqual(self.runtime()['core']['score']['raw'], '80')

    def test_without_an_api_the_drill_is_as_ever(self):
        self.open_host('api=none')
        shown = self.check()
        self.assertEqual(self.report_lines(shown)[26], verdict(0))
        self.assertEqual(self.calls(), [])
        self.assertIsNone(self.frame_evaluate("document.getElementById('lms-problem')"))
        self.assertEqual(self.frame_evaluate('typeof tyvorelCheckGraded'), 'undefined')
        self.assertEqual([line for line in self.browser.console if line.startswith('exception') or 'tyvorel-lms' in line], [])

    # (case, the calls the LMS refuses, the calls made up to the refusal)
    REFUSALS = [
        ('refuses to start', 'LMSInitialize', ['LMSInitialize']),
        ('refuses the score', 'LMSSetValue', ['LMSInitialize', 'LMSGetValue', 'LMSSetValue']),
    ]

    def test_a_refusing_lms_gets_one_line_and_the_drill_goes_on(self):
        for case, refused, calls in self.REFUSALS:
            with self.subTest(case=case):
                self.open_host(f'api=refusing&refuse={refused}')
                shown = self.check()
                self.assertEqual(self.report_lines(shown)[26], verdict(0))
                self.assertEqual(self.browser.evaluate(REFUSAL_SHOWN), REFUSAL_LINE)
                self.assertEqual([call['name'] for call in self.calls()], calls)
                # The drill goes on: a new deal and another check.
                self.new_deal()
                self.pick(1, 0)
                shown = self.check()
                self.assertEqual(self.probe().control('ComboBox1')['index'], 0)
                self.assertIsNone(shown.message_box())
                self.assertEqual([line for line in self.browser.console if line.startswith('exception')], [])


if __name__ == '__main__':
    unittest.main()
