// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the drill in the page: checks what the browser lacks, fetches the data files and the
// fonts beside the program and writes them into its file system before main runs, shows what
// is loading, and registers the service worker that lets the drill start offline. While the
// drill runs, it keeps the form the page's own: sharp at every zoom, a Tab out of it and back,
// touches that tap the form or scroll and zoom the page, wheel turns for the page where no
// control uses them.
'use strict';

(function () {
    // From the build (tyvorel-site.js): the names the program looks up in its current directory,
    // and the fonts, written where the program looks for them.
    const { dataFiles, fonts } = self.tyvorelSite;
    // One byte over the program's limit is enough for it to refuse a file.
    const dataFileReadLimit = self.tyvorelSite.dataFileSizeLimit + 1;
    // The size of each file of ours as built, for the progress of a download the server
    // compresses, where the bytes that arrive are more than the length it announces.
    // web/AssembleSite.cmake writes them in.
    const shippedSizes = { /* @TYVOREL_SIZES@ */ };
    // Set by the service worker on a copy it kept from an earlier visit (sw.js).
    const keptCopyHeader = 'X-Tyvorel-Kept-Copy';

    const body = document.body;
    const canvas = document.getElementById('drill');
    const loadingWhat = document.getElementById('loading-what');
    const loadingBar = document.getElementById('loading-bar');
    const problem = document.getElementById('problem');
    const notice = document.getElementById('notice');

    // The page's own sentences about the server are in Czech for a Czech browser.
    const browserLanguage = (navigator.languages && navigator.languages[0]) || navigator.language || 'en';
    const czech = /^cs\b/i.test(browserLanguage);
    const say = (inCzech, inEnglish) => (czech ? inCzech : inEnglish);

    function showProblem(text) {
        document.getElementById('loading').hidden = true;
        body.classList.remove('running');
        problem.textContent = text;
        problem.hidden = false;
    }

    // The program once it runs, and its calls for the page (program/PageWindowWeb.cpp).
    let program = null;
    function callProgram(name, ...values) {
        const call = program && program.calledRun && program['_' + name];
        return typeof call === 'function' ? call(...values) : 0;
    }

    // --- Loading -------------------------------------------------------------------------

    // What is still loading, by part; every file with the bytes it has received and, where
    // known, of how many.
    const parts = new Map([
        ['program', { label: 'program', done: false }],
        ['data', { label: 'datové soubory', done: false }],
        ['fonts', { label: 'písma', done: false }],
    ]);
    const files = new Map();
    function expectFile(url, part) {
        const file = { part, expected: shippedSizes[url] || 0, received: 0, complete: false };
        files.set(url, file);
        return file;
    }
    expectFile('tyvorel.js', 'program');
    expectFile('tyvorel.wasm', 'program');
    fonts.forEach((font) => expectFile(font.url, 'fonts'));

    // Counts a response's body into its file: its announced length is the bytes to come only
    // where the server sends the file as it is.
    function startCounting(url, part, response, limit) {
        const file = files.get(url) || expectFile(url, part);
        const encoding = response.headers.get('Content-Encoding');
        const length = Number(response.headers.get('Content-Length'));
        if ((!encoding || encoding === 'identity') && length > 0)
            file.expected = Math.min(length, limit);
        showProgress();
        return file;
    }

    function showProgress() {
        const pending = [...parts.values()].filter((part) => !part.done);
        if (pending.length === 0) {
            loadingWhat.textContent = 'Program se spouští…';
            loadingBar.value = 1;
            return;
        }
        const downloading = [...files.values()].some((file) => !file.complete);
        if (!downloading && pending.every((part) => part === parts.get('program'))) {
            // Everything is in; the browser still compiles the program, for as long as it takes.
            loadingWhat.textContent = 'Program se připravuje…';
            loadingBar.removeAttribute('value');
            return;
        }
        loadingWhat.textContent = 'Načítá se: ' + pending.map((part) => part.label).join(', ') + '…';
        let received = 0;
        let total = 0;
        for (const file of files.values()) {
            received += file.received;
            total += file.complete ? file.received : Math.max(file.expected, file.received);
        }
        if (total > 0)
            loadingBar.value = Math.min(received / total, 1);
    }

    // Reads a response's body, counting its bytes into a file, up to limit bytes at most.
    async function readCounted(url, part, response, limit) {
        const file = startCounting(url, part, response, limit);
        const reader = response.body.getReader();
        const chunks = [];
        let size = 0;
        while (size < limit) {
            const { done, value } = await reader.read();
            if (done)
                break;
            chunks.push(value);
            size += value.length;
            file.received += value.length;
            showProgress();
        }
        if (size >= limit)
            reader.cancel();
        file.complete = true;
        const bytes = new Uint8Array(Math.min(size, limit));
        let at = 0;
        for (const chunk of chunks) {
            const piece = chunk.subarray(0, bytes.length - at);
            bytes.set(piece, at);
            at += piece.length;
        }
        return bytes;
    }

    // A web page where a data file should be: what many servers send for a file they do not
    // have, with the status of a found one.
    function isWebPage(response, bytes) {
        if (/^\s*text\/html\b/i.test(response.headers.get('Content-Type') || ''))
            return true;
        const start = new TextDecoder('latin1').decode(bytes.subarray(0, 512)).replace(/^\ufeff|^\xef\xbb\xbf/, '');
        return /^\s*<(!doctype\s+html|html[\s>]|head[\s>]|body[\s>]|!--)/i.test(start);
    }

    function fileAddress(name) {
        return new URL(name, document.baseURI).href;
    }

    // The teacher's files, past the browser's cache, so that a file replaced on the server is
    // the one read at the next start. A file the server does not give is told of by its address
    // and what the server answered; the drill does not start without it.
    async function fetchDataFile(name) {
        const address = fileAddress(name);
        let response;
        try {
            response = await fetch(name, { cache: 'no-store' });
        } catch (error) {
            console.warn(`${name}:`, error);
            return {
                problem: say(
                    `Soubor ${address} se nepodařilo načíst: server neodpovídá.`,
                    `The file ${address} could not be loaded: the server does not answer.`
                ),
            };
        }
        if (!response.ok) {
            console.warn(`${name}: ${response.status} ${response.statusText}`);
            return {
                problem:
                    response.status === 404 || response.status === 410
                        ? say(
                              `Soubor ${address} na serveru není (server odpověděl ${response.status}).`,
                              `The file ${address} is not on the server (the server answered ${response.status}).`
                          )
                        : say(
                              `Soubor ${address} se nepodařilo načíst: server odpověděl ${response.status}.`,
                              `The file ${address} could not be loaded: the server answered ${response.status}.`
                          ),
            };
        }
        const bytes = await readCounted(name, 'data', response, dataFileReadLimit);
        if (isWebPage(response, bytes)) {
            console.warn(`${name}: a web page came instead of the file`);
            return {
                problem: say(
                    `Soubor ${address} na serveru není: server místo něj poslal webovou stránku.`,
                    `The file ${address} is not on the server: the server sent a web page instead.`
                ),
            };
        }
        return { bytes, kept: response.headers.get(keptCopyHeader) };
    }

    async function fetchFont(font) {
        const response = await fetch(font.url);
        if (!response.ok) {
            // The program falls back on faces of similar metrics.
            console.warn(`${font.url}: ${response.status} ${response.statusText}`);
            files.get(font.url).complete = true;
            return null;
        }
        return readCounted(font.url, 'fonts', response, Infinity);
    }

    async function whenAll(part, promises) {
        const results = await Promise.all(promises);
        parts.get(part).done = true;
        showProgress();
        return results;
    }

    // What the page relies on in Qt 6.4's loader (qtloader.js), all here: the one place to
    // revisit at the next Qt. That loader fetches the program through the page's global fetch,
    // so its download is counted by wrapping fetch; it takes the module's settings from the
    // global moduleConfig; and its file system's current folder may be "/", so a name in it
    // is joined without doubling the slash.
    const qtLoaderAdapter = {
        countProgramDownload() {
            const plainFetch = window.fetch.bind(window);
            window.fetch = async function (resource, options) {
                const response = await plainFetch(resource, options);
                if (typeof resource !== 'string' || !/^tyvorel\.(wasm|js)$/.test(resource) || !response.ok || !response.body)
                    return response;
                const file = startCounting(resource, 'program', response, Infinity);
                const counted = response.body.pipeThrough(
                    new TransformStream({
                        transform(chunk, controller) {
                            file.received += chunk.length;
                            showProgress();
                            controller.enqueue(chunk);
                        },
                        flush() {
                            file.complete = true;
                            showProgress();
                        },
                    })
                );
                return new Response(counted, {
                    status: response.status,
                    statusText: response.statusText,
                    headers: response.headers,
                });
            };
        },
        // The settings of the Emscripten module the loader will make.
        moduleConfig() {
            return window.moduleConfig;
        },
        pathInCurrentFolder(module, name) {
            return `${module.FS.cwd()}/${name}`.replace('//', '/');
        },
        // Brings Qt's screen, and so its canvas, to the canvas's size and pixel ratio now.
        fitScreensToCanvas(module) {
            if (typeof module.qtResizeAllScreens === 'function')
                module.qtResizeAllScreens(null);
        },
    };
    qtLoaderAdapter.countProgramDownload();

    // The language of the program's messages, from the browser's first choice: LANG as a
    // desktop session would set it.
    function localeOfBrowser() {
        return browserLanguage.replace('-', '_') + '.UTF-8';
    }

    function writeFile(module, path, bytes) {
        module.FS.mkdirTree(path.substring(0, path.lastIndexOf('/')) || '/');
        module.FS.writeFile(path, bytes);
    }

    // A service worker keeps the drill for offline starts; browsers allow one only on https
    // and on this computer. Registered once the drill runs: its copy of the program would
    // otherwise compete with the page's own download for the first start.
    function keepForOffline() {
        if ('serviceWorker' in navigator && window.isSecureContext)
            navigator.serviceWorker.register('sw.js').catch((error) => console.warn('sw.js:', error));
    }

    // Says which data files the service worker gave from its copy of an earlier visit.
    function tellOfKeptCopies(results) {
        const kept = results.filter((result) => result.kept);
        if (kept.length === 0)
            return;
        const answers = [...new Set(kept.map((result) => result.kept))];
        const answered = answers.filter((answer) => /^\d+$/.test(answer));
        const why = answered.length
            ? say(`server odpověděl ${answered.join(', ')}`, `the server answered ${answered.join(', ')}`)
            : say('server neodpovídá', 'the server does not answer');
        notice.textContent = say(
            `Datové soubory se ze serveru nepodařilo načíst (${why}); Tyvorel běží z jejich kopie uložené při minulé návštěvě.`,
            `The data files could not be loaded from the server (${why}); Tyvorel runs from the copy kept at an earlier visit.`
        );
        notice.hidden = false;
    }

    // --- The form as the page's own ------------------------------------------------------

    // Where a point of the viewport falls on the canvas, in its CSS pixels.
    function canvasPoint(clientX, clientY) {
        const place = canvas.getBoundingClientRect();
        return [Math.round(clientX - place.left), Math.round(clientY - place.top)];
    }

    // Qt paints its windows anew at a new pixel ratio only where it paints next; after a zoom,
    // a pinch or a move to another screen the whole form is painted again at the new ratio, on
    // a canvas that Qt has first brought to it.
    let repaintAsked = false;
    function repaintSoon() {
        if (repaintAsked)
            return;
        repaintAsked = true;
        requestAnimationFrame(() => {
            repaintAsked = false;
            if (!program || !program.calledRun)
                return;
            qtLoaderAdapter.fitScreensToCanvas(program);
            callProgram('tyvorel_page_repaint');
        });
    }
    function followPixelRatio() {
        const watch = () => {
            matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener(
                'change',
                () => {
                    watch();
                    repaintSoon();
                },
                { once: true }
            );
        };
        watch();
        window.addEventListener('resize', repaintSoon);
        if (window.visualViewport)
            window.visualViewport.addEventListener('resize', repaintSoon);
        // Not every change of the ratio comes with an event (a browser's emulation of a device,
        // some zooms): it is also looked at four times a second.
        let seen = '';
        setInterval(() => {
            const now = `${window.devicePixelRatio} ${window.visualViewport ? window.visualViewport.scale : 1}`;
            if (now !== seen && seen !== '')
                repaintSoon();
            seen = now;
        }, 250);
    }

    // Tab and Shift+Tab: the program keeps them inside the form and hands the focus back here
    // at either end (focusLeaves); a Tab from the page into the canvas starts at the form's
    // first control, a Shift+Tab at its last.
    let lastTab = null;
    function focusLeaves(backward) {
        const candidates = [
            ...document.querySelectorAll('a[href], button, input, select, textarea, [tabindex], [contenteditable]'),
        ].filter(
            (element) =>
                element !== canvas &&
                // The accessible layer mirrors the form: a Tab out of the form goes past it.
                !element.closest('#tyvorel-a11y') &&
                element.tabIndex >= 0 &&
                !element.disabled &&
                element.getClientRects().length > 0
        );
        const follows = (element) => canvas.compareDocumentPosition(element) & Node.DOCUMENT_POSITION_FOLLOWING;
        const next = backward ? candidates.filter((element) => !follows(element)).pop() : candidates.find(follows);
        lastTab = null;
        if (next)
            next.focus();
        else
            canvas.blur();
    }
    window.tyvorelPage = Object.freeze({ focusLeaves });

    function followKeyboard() {
        window.addEventListener(
            'keydown',
            (event) => {
                if (event.key === 'Tab')
                    lastTab = { backward: event.shiftKey, at: performance.now() };
            },
            true
        );
        canvas.addEventListener('focus', () => {
            if (lastTab && performance.now() - lastTab.at < 1000)
                callProgram('tyvorel_page_focus_enters', lastTab.backward ? 1 : 0);
            lastTab = null;
        });
    }

    // A wheel turn over the canvas is the form's where a control uses it (an open list, a
    // text that scrolls, the answer box with the focus), otherwise the page's, which scrolls
    // as a desktop scrolls a window; Ctrl with the wheel zooms the page.
    function followWheel() {
        window.addEventListener(
            'wheel',
            (event) => {
                if (event.target !== canvas || !event.isTrusted)
                    return;
                const [x, y] = canvasPoint(event.clientX, event.clientY);
                if (event.ctrlKey || !callProgram('tyvorel_page_control_scrolls', x, y, Math.sign(event.deltaY), 1))
                    event.stopImmediatePropagation();
            },
            { capture: true, passive: true }
        );
    }

    // Touches never reach Qt, which would keep every one of them from the page: a tap becomes
    // a click (an answer box's list opens and stays open, however slow the tap), a swipe over
    // a text or a list that can scroll scrolls it, any other swipe scrolls the page and two
    // fingers zoom it.
    const tapSlop = 10;
    let gesture = null;

    function click(clientX, clientY) {
        canvas.focus({ preventScroll: true });
        const [x, y] = canvasPoint(clientX, clientY);
        if (callProgram('tyvorel_page_tap_opens_list', x, y))
            return;
        for (const type of ['pointermove', 'pointerdown', 'pointerup']) {
            canvas.dispatchEvent(
                new PointerEvent(type, {
                    bubbles: true,
                    cancelable: true,
                    composed: true,
                    pointerId: 1,
                    pointerType: 'mouse',
                    isPrimary: true,
                    clientX,
                    clientY,
                    button: type === 'pointermove' ? -1 : 0,
                    buttons: type === 'pointerdown' ? 1 : 0,
                })
            );
        }
    }

    function followTouch() {
        // Qt captures the pointer of a press; a click made of a tap has none to capture.
        for (const name of ['setPointerCapture', 'releasePointerCapture']) {
            const plain = Element.prototype[name];
            canvas[name] = function (pointerId) {
                try {
                    plain.call(this, pointerId);
                } catch (noSuchPointer) {
                    // The click goes on without it.
                }
            };
        }
        const options = { capture: true, passive: false };
        window.addEventListener(
            'touchstart',
            (event) => {
                if (event.target !== canvas)
                    return;
                event.stopImmediatePropagation();
                if (event.touches.length === 1) {
                    const touch = event.changedTouches[0];
                    gesture = { id: touch.identifier, x: touch.clientX, y: touch.clientY, lastY: touch.clientY, moved: false, scrolls: null };
                } else if (gesture) {
                    gesture.fingers = true;
                }
            },
            options
        );
        window.addEventListener(
            'touchmove',
            (event) => {
                if (event.target !== canvas)
                    return;
                event.stopImmediatePropagation();
                const touch = gesture && !gesture.fingers && [...event.touches].find((one) => one.identifier === gesture.id);
                if (!touch || event.touches.length !== 1)
                    return;
                const dx = touch.clientX - gesture.x;
                const dy = touch.clientY - gesture.y;
                if (Math.hypot(dx, dy) >= tapSlop)
                    gesture.moved = true;
                // Decided at the first move, the only one whose scrolling the page can still stop.
                if (gesture.scrolls === null) {
                    const [x, y] = canvasPoint(gesture.x, gesture.y);
                    gesture.scrolls =
                        Math.abs(dy) >= Math.abs(dx) && !!callProgram('tyvorel_page_control_scrolls', x, y, 0, 0);
                }
                if (!gesture.scrolls)
                    return;
                if (event.cancelable)
                    event.preventDefault();
                canvas.dispatchEvent(
                    new WheelEvent('wheel', {
                        bubbles: true,
                        cancelable: true,
                        clientX: gesture.x,
                        clientY: gesture.y,
                        deltaY: gesture.lastY - touch.clientY,
                        deltaMode: WheelEvent.DOM_DELTA_PIXEL,
                    })
                );
                gesture.lastY = touch.clientY;
            },
            options
        );
        window.addEventListener(
            'touchend',
            (event) => {
                if (event.target !== canvas)
                    return;
                event.stopImmediatePropagation();
                const ended = gesture;
                if (event.touches.length === 0)
                    gesture = null;
                if (!ended || ended.fingers || ended.moved || event.touches.length !== 0)
                    return;
                // No mouse events and no click of the browser's own after the tap.
                event.preventDefault();
                const touch = event.changedTouches[0];
                click(touch.clientX, touch.clientY);
            },
            options
        );
        window.addEventListener(
            'touchcancel',
            (event) => {
                if (event.target !== canvas)
                    return;
                event.stopImmediatePropagation();
                gesture = null;
            },
            options
        );
    }

    // --- The start -----------------------------------------------------------------------

    function start() {
        if (location.protocol === 'file:') {
            showProblem(
                'Tyvorel se v prohlížeči spouští z webového serveru, ne ze souboru v počítači. Ve složce, kde je ' +
                    'index.html, spusťte například „python3 -m http.server“ a otevřete adresu http://localhost:8000/; ' +
                    've škole stačí složku nahrát na webový server.'
            );
            return;
        }

        let failed = false;
        const qtLoader = QtLoader({
            canvasElements: [canvas],
            // No text input of Qt's own for touch screens: it takes the focus off the canvas and
            // out of view, and a phone's keyboard types into it out of order (a tap opens an
            // answer box's list instead).
            environment: { LANG: localeOfBrowser(), QT_IM_MODULE: 'none' },
            showLoader() {},
            showCanvas() {
                body.classList.add('running');
                canvas.focus({ preventScroll: true });
                keepForOffline();
            },
            showError(errorText) {
                failed = true;
                showProblem(`Tyvorel se nepodařilo načíst (${errorText}); zkuste stránku načíst znovu.`);
            },
            showExit() {
                if (qtLoader.crashed)
                    showProblem(`Tyvorel skončil chybou (${qtLoader.exitText}); znovu ho spustíte novým načtením stránky.`);
                else showProblem('Tyvorel skončil; znovu ho spustíte novým načtením stránky.');
            },
        });

        // Qt's loader checks these too, but says so only in English.
        if (!qtLoader.webAssemblySupported) {
            showProblem(
                'Tento prohlížeč neumí WebAssembly, bez něhož Tyvorel na webu neběží; otevřete stránku v aktuálním ' +
                    'prohlížeči, nebo použijte Tyvorel nainstalovaný v počítači.'
            );
            return;
        }
        if (!qtLoader.webGLSupported) {
            showProblem(
                'Tento prohlížeč nemá zapnuté WebGL, bez něhož Tyvorel na webu neběží; otevřete stránku v aktuálním ' +
                    'prohlížeči se zapnutou grafickou akcelerací, nebo použijte Tyvorel nainstalovaný v počítači.'
            );
            return;
        }

        showProgress();
        // A data file the server does not give is told of at once; the program then never starts.
        const dataReady = whenAll('data', dataFiles.map(fetchDataFile)).then((results) => {
            const problems = results.filter((result) => result.problem).map((result) => result.problem);
            if (problems.length > 0) {
                failed = true;
                showProblem(
                    problems.join(' ') +
                        say(
                            ' Bez datových souborů Tyvorel nezačne; dejte to prosím vědět tomu, kdo stránku spravuje.',
                            ' Tyvorel cannot start without its data files; please tell whoever looks after this page.'
                        )
                );
                return null;
            }
            return results;
        });
        const fontsReady = whenAll('fonts', fonts.map(fetchFont));
        const programReady = () => {
            parts.get('program').done = true;
            showProgress();
        };

        // main waits for the files. The message boxes take their title from the program file's
        // name, which Qt finds only where the file is: an empty one stands in for it.
        const moduleConfig = qtLoaderAdapter.moduleConfig();
        moduleConfig.thisProgram = './tyvorel';
        // Qt's loader calls this after a failed download (and has none of its own by then), the
        // runtime when the program aborts.
        moduleConfig.onAbort = (reason) => {
            if (failed)
                return;
            failed = true;
            if (program && program.calledRun)
                showProblem(`Tyvorel skončil chybou (${reason}); znovu ho spustíte novým načtením stránky.`);
            else showProblem(`Tyvorel se nepodařilo načíst (${reason}); zkuste stránku načíst znovu.`);
        };
        moduleConfig.preRun = [
            function (module) {
                program = module;
                programReady();
                module.addRunDependency('tyvorel-files');
                Promise.all([dataReady, fontsReady])
                    .then(([dataResults, fontBytes]) => {
                        if (dataResults === null)
                            return;
                        tellOfKeptCopies(dataResults);
                        writeFile(module, qtLoaderAdapter.pathInCurrentFolder(module, 'tyvorel'), new Uint8Array(0));
                        dataFiles.forEach((name, i) =>
                            writeFile(module, qtLoaderAdapter.pathInCurrentFolder(module, name), dataResults[i].bytes)
                        );
                        fonts.forEach((font, i) => {
                            if (fontBytes[i] !== null)
                                writeFile(module, font.path, fontBytes[i]);
                        });
                        module.removeRunDependency('tyvorel-files');
                    })
                    .catch((error) => {
                        showProblem(`Soubory Tyvorelu se nepodařilo načíst (${error}); zkuste stránku načíst znovu.`);
                    });
            },
        ];
        followPixelRatio();
        followKeyboard();
        followWheel();
        followTouch();
        qtLoader.loadEmscriptenModule('tyvorel');
    }

    start();
})();
