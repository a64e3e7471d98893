// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the drill in the page: checks what the browser lacks, fetches the data files and the
// fonts beside the program and writes them into its file system before main runs, shows what
// is loading, and registers the service worker that lets the drill start offline.
'use strict';

(function () {
    // From the build (tyvorel-site.js): the names the program looks up in its current directory,
    // and the fonts, written where the program looks for them.
    const { dataFiles, fonts } = self.tyvorelSite;
    // One byte over the program's limit is enough for it to refuse a file.
    const dataFileReadLimit = self.tyvorelSite.dataFileSizeLimit + 1;

    const body = document.body;
    const canvas = document.getElementById('drill');
    const loadingWhat = document.getElementById('loading-what');
    const loadingBar = document.getElementById('loading-bar');
    const problem = document.getElementById('problem');

    function showProblem(text) {
        document.getElementById('loading').hidden = true;
        body.classList.remove('running');
        problem.textContent = text;
        problem.hidden = false;
    }

    // What is still loading, by part, with the bytes each has received of how many.
    const parts = new Map([
        ['program', { label: 'program', received: 0, total: 0, done: false }],
        ['data', { label: 'datové soubory', received: 0, total: 0, done: false }],
        ['fonts', { label: 'písma', received: 0, total: 0, done: false }],
    ]);

    function showProgress() {
        const pending = [...parts.values()].filter((part) => !part.done);
        if (pending.length === 0) {
            loadingWhat.textContent = 'Program se spouští…';
            loadingBar.value = 1;
            return;
        }
        loadingWhat.textContent = 'Načítá se: ' + pending.map((part) => part.label).join(', ') + '…';
        let received = 0;
        let total = 0;
        for (const part of parts.values()) {
            received += part.received;
            total += part.done ? part.received : Math.max(part.total, part.received);
        }
        if (total > 0)
            loadingBar.value = Math.min(received / total, 1);
    }

    // Reads a response's body, counting its bytes into a part, up to limit bytes at most.
    async function readCounted(response, part, limit) {
        const length = Number(response.headers.get('Content-Length'));
        if (length > 0)
            part.total += Math.min(length, limit);
        showProgress();
        const reader = response.body.getReader();
        const chunks = [];
        let size = 0;
        while (size < limit) {
            const { done, value } = await reader.read();
            if (done)
                break;
            chunks.push(value);
            size += value.length;
            part.received += value.length;
            showProgress();
        }
        if (size >= limit)
            reader.cancel();
        const bytes = new Uint8Array(Math.min(size, limit));
        let at = 0;
        for (const chunk of chunks) {
            const piece = chunk.subarray(0, bytes.length - at);
            bytes.set(piece, at);
            at += piece.length;
        }
        return bytes;
    }

    // The teacher's files, past the browser's cache, so that a file replaced on the server is
    // the one read at the next start. A file the server does not have is left out: the
    // program's own error box then names it.
    async function fetchDataFile(name) {
        const response = await fetch(name, { cache: 'no-store' });
        if (!response.ok) {
            console.warn(`${name}: ${response.status} ${response.statusText}`);
            return null;
        }
        return readCounted(response, parts.get('data'), dataFileReadLimit);
    }

    async function fetchFont(font) {
        const response = await fetch(font.url);
        if (!response.ok) {
            // The program falls back on faces of similar metrics.
            console.warn(`${font.url}: ${response.status} ${response.statusText}`);
            return null;
        }
        return readCounted(response, parts.get('fonts'), Infinity);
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
        countProgramDownload(part) {
            const plainFetch = window.fetch.bind(window);
            window.fetch = async function (resource, options) {
                const response = await plainFetch(resource, options);
                if (typeof resource !== 'string' || !/tyvorel\.(wasm|js)$/.test(resource) || !response.ok || !response.body)
                    return response;
                const length = Number(response.headers.get('Content-Length'));
                if (length > 0)
                    part.total += length;
                const counted = response.body.pipeThrough(
                    new TransformStream({
                        transform(chunk, controller) {
                            part.received += chunk.length;
                            showProgress();
                            controller.enqueue(chunk);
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
    };
    qtLoaderAdapter.countProgramDownload(parts.get('program'));

    // The language of the program's messages, from the browser's first choice: LANG as a
    // desktop session would set it.
    function localeOfBrowser() {
        const language = (navigator.languages && navigator.languages[0]) || navigator.language || 'en';
        return language.replace('-', '_') + '.UTF-8';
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

    function start() {
        const qtLoader = QtLoader({
            canvasElements: [canvas],
            environment: { LANG: localeOfBrowser() },
            showLoader() {},
            showCanvas() {
                body.classList.add('running');
                canvas.focus();
                keepForOffline();
            },
            showError(errorText) {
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
        const dataReady = whenAll('data', dataFiles.map(fetchDataFile));
        const fontsReady = whenAll('fonts', fonts.map(fetchFont));
        const programReady = () => {
            parts.get('program').done = true;
            showProgress();
        };

        // main waits for the files. The message boxes take their title from the program file's
        // name, which Qt finds only where the file is: an empty one stands in for it.
        const moduleConfig = qtLoaderAdapter.moduleConfig();
        moduleConfig.thisProgram = './tyvorel';
        moduleConfig.preRun = [
            function (module) {
                programReady();
                module.addRunDependency('tyvorel-files');
                Promise.all([dataReady, fontsReady])
                    .then(([dataBytes, fontBytes]) => {
                        writeFile(module, qtLoaderAdapter.pathInCurrentFolder(module, 'tyvorel'), new Uint8Array(0));
                        dataFiles.forEach((name, i) => {
                            if (dataBytes[i] !== null)
                                writeFile(module, qtLoaderAdapter.pathInCurrentFolder(module, name), dataBytes[i]);
                        });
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
        qtLoader.loadEmscriptenModule('tyvorel');
    }

    start();
})();
