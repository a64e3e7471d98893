# SPDX-License-Identifier: GPL-3.0-or-later
"""Headless Chromium driven over the DevTools protocol, and the site served to it.

Only Python's standard library: Chromium is started with --remote-debugging-pipe and reads
NUL-terminated JSON commands on its descriptor 3 and writes replies and events on its
descriptor 4, so no WebSocket client and no node_modules tree are needed.
"""

import base64
import email.utils
import fcntl
import functools
import gzip
import http.server
import io
import json
import os
import shutil
import signal
import struct
import tempfile
import threading
import time
import zlib

# Installed on every new document before the page's own scripts run. Emscripten stores each
# export of the program on its module object; the setter notices the module by the probe's
# name, whatever loader made it, so the page needs no hook of its own for the tests.
CATCH_MODULE = r"""
Object.defineProperty(Object.prototype, '_tyvorel_probe', {
    configurable: true,
    set(value) {
        Object.defineProperty(this, '_tyvorel_probe', {value, writable: true, configurable: true});
        window.__tyvorelModule = this;
    },
});
"""

# The probe's JSON, or null while the program has not started. The text is read straight from
# the program's memory: the link options need export no helper, and a helper they leave out
# is, in a build with assertions, a stub that aborts the program when called.
READ_PROBE = r"""
(() => {
    const module = window.__tyvorelModule;
    if (!module || !module.calledRun)
        return null;
    const address = module._tyvorel_probe();
    const memory = Object.values(module.asm).find(value => value instanceof WebAssembly.Memory);
    const bytes = new Uint8Array(memory.buffer);
    const end = bytes.indexOf(0, address);
    return new TextDecoder().decode(bytes.subarray(address, end));
})()
"""


class BrowserError(Exception):
    pass


# --- PNG, as Page.captureScreenshot gives it: 8 bits per sample, not interlaced ----------

class Image:
    def __init__(self, width, height, channels, rows):
        self.width = width
        self.height = height
        self.channels = channels
        self._rows = rows

    def pixel(self, x, y):
        """(red, green, blue) at a point of the page's viewport."""
        start = x * self.channels
        return tuple(self._rows[y][start:start + 3])

    def count(self, rectangle, colour):
        """How many pixels of the rectangle (x, y, width, height) have exactly this colour."""
        x, y, width, height = rectangle
        found = 0
        for row in range(max(y, 0), min(y + height, self.height)):
            for column in range(max(x, 0), min(x + width, self.width)):
                if self.pixel(column, row) == colour:
                    found += 1
        return found


def _paeth(left, up, upper_left):
    estimate = left + up - upper_left
    distances = (abs(estimate - left), abs(estimate - up), abs(estimate - upper_left))
    if distances[0] <= distances[1] and distances[0] <= distances[2]:
        return left
    return up if distances[1] <= distances[2] else upper_left


def _add_bytes(first, second):
    """first + second byte by byte, modulo 256, without a loop in Python: each byte gets a
    16-bit lane of two big integers, whose sum then never carries into the next lane."""
    length = len(first)
    lanes = bytearray(2 * length)
    lanes[1::2] = first
    total = int.from_bytes(lanes, 'big')
    lanes[1::2] = second
    total += int.from_bytes(lanes, 'big')
    return bytearray(total.to_bytes(2 * length, 'big')[1::2])


def decode_png(data):
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise BrowserError('not a PNG image')
    position = 8
    compressed = bytearray()
    header = None
    while position < len(data):
        length, kind = struct.unpack('>I4s', data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        position += 12 + length
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            compressed += body
        elif kind == b'IEND':
            break
    width, height, depth, colour_type, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour_type)
    if depth != 8 or channels is None or interlace:
        raise BrowserError(f'PNG form not read here: depth {depth}, colour type {colour_type}')
    raw = zlib.decompress(bytes(compressed))
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    for row in range(height):
        start = row * (stride + 1)
        method = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        if method == 2:
            line = _add_bytes(line, previous)
        for i in range(stride if method in (1, 3, 4) else 0):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            upper_left = previous[i - channels] if i >= channels else 0
            if method == 1:
                line[i] = (line[i] + left) & 0xFF
            elif method == 2:
                line[i] = (line[i] + up) & 0xFF
            elif method == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif method == 4:
                line[i] = (line[i] + _paeth(left, up, upper_left)) & 0xFF
        rows.append(line)
        previous = line
    return Image(width, height, channels, rows)


# --- The site: a copy of the built folder, served on 127.0.0.1 ----------------------------

class _SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript',
                      '.webmanifest': 'application/manifest+json', '.json': 'application/json'}

    def __init__(self, *args, compress=False, site=None, types=None, **kwargs):
        self._compress = compress
        self._site = site
        if types:
            self.extensions_map = {**self.extensions_map, **types}
        super().__init__(*args, **kwargs)

    def setup(self):
        super().setup()
        write = self.wfile.write

        def counted(data):
            self._site.bytes_sent += len(data)
            return write(data)
        self.wfile.write = counted

    def log_message(self, format, *args):
        pass

    def send_head(self):
        # A server of the test's own making: an answer set for a path wins over the file.
        answer = self._site.answers.get(self.path.split('?', 1)[0])
        if answer is not None:
            status, content_type, body = answer
            self.send_response(status)
            self.send_header('Content-Type', content_type)
            self.send_header('Content-Length', str(len(body)))
            self.send_header('Cache-Control', 'no-store')
            self.end_headers()
            return io.BytesIO(body)
        if not self._compress or 'gzip' not in self.headers.get('Accept-Encoding', ''):
            return super().send_head()
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        if not os.path.isfile(path):
            return super().send_head()
        # As a real server does: a validator, and "not modified" for a copy the browser holds.
        modified = int(os.stat(path).st_mtime)
        since = self.headers.get('If-Modified-Since')
        try:
            unchanged = since is not None and email.utils.parsedate_to_datetime(since).timestamp() >= modified
        except (TypeError, ValueError):
            unchanged = False
        if unchanged:
            self.send_response(304)
            self.send_header('Last-Modified', email.utils.formatdate(modified, usegmt=True))
            self.end_headers()
            return None
        with open(path, 'rb') as file:
            body = gzip.compress(file.read(), compresslevel=9)
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Last-Modified', email.utils.formatdate(modified, usegmt=True))
        self.send_header('Content-Encoding', 'gzip')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        return io.BytesIO(body)


def _build_tree_parts(folder, names):
    """What a copy of a site that is also a CMake build tree leaves out: the build's own parts."""
    left_out = set()
    for name in names:
        path = os.path.join(folder, name)
        if name in ('CMakeFiles', 'Testing', 'test-artifacts', 'junit') or name.startswith('.') \
                or name.endswith(('_autogen', '.ninja', '.a', '.o')) \
                or os.path.isfile(os.path.join(path, 'cmake_install.cmake')):
            left_out.add(name)
    return left_out


class Site:
    """A copy of the site folder, so a test may remove or replace a file, and its server, which
    may give some extensions other content types ({'.wasm': ...})."""

    def __init__(self, source, compress=False, types=None):
        self.folder = tempfile.mkdtemp(prefix='tyvorel-site-')
        shutil.copytree(source, self.folder, dirs_exist_ok=True, ignore=_build_tree_parts)
        self._compress = compress
        self._types = types
        self._server = None
        self.port = 0
        # Everything the server wrote, headers and bodies as sent.
        self.bytes_sent = 0
        # path: (status, content type, body), answered in place of the file.
        self.answers = {}
        self.start()

    @property
    def url(self):
        return f'http://127.0.0.1:{self.port}/'

    def path(self, name):
        return os.path.join(self.folder, name)

    def start(self):
        handler = functools.partial(_SiteHandler, directory=self.folder, compress=self._compress, site=self,
                                    types=self._types)
        self._server = http.server.ThreadingHTTPServer(('127.0.0.1', self.port), handler)
        self._server.daemon_threads = True
        self.port = self._server.server_address[1]
        threading.Thread(target=self._server.serve_forever, daemon=True).start()

    def stop(self):
        """The server goes away, as it does for a pupil with no network."""
        if self._server:
            self._server.shutdown()
            self._server.server_close()
            self._server = None

    def close(self):
        self.stop()
        shutil.rmtree(self.folder, ignore_errors=True)


# --- Chromium ------------------------------------------------------------------------------

class Browser:
    """One headless Chromium with a fresh profile and one page, attached over the pipe."""

    def __init__(self, chromium, width=1280, height=900):
        self.profile = tempfile.mkdtemp(prefix='tyvorel-chromium-')
        commands_read, self._commands = os.pipe()
        self._replies, replies_write = os.pipe()
        arguments = [chromium, '--headless', '--no-sandbox', '--disable-gpu', '--enable-unsafe-swiftshader',
                     '--disable-quic', '--no-first-run', '--disable-background-networking',
                     '--disable-component-update', '--disable-sync', '--disable-default-apps',
                     '--remote-debugging-pipe', f'--user-data-dir={self.profile}',
                     f'--window-size={width},{height}', '--lang=cs', 'about:blank']
        # The pipe's ends become Chromium's descriptors 3 and 4; above 9 first, so that neither
        # is overwritten by the other's move.
        high_read = fcntl.fcntl(commands_read, fcntl.F_DUPFD_CLOEXEC, 10)
        high_write = fcntl.fcntl(replies_write, fcntl.F_DUPFD_CLOEXEC, 10)
        self._log = tempfile.TemporaryFile()
        self._pid = os.posix_spawn(chromium, arguments, os.environ, file_actions=[
            (os.POSIX_SPAWN_OPEN, 0, os.devnull, os.O_RDONLY, 0),
            (os.POSIX_SPAWN_DUP2, self._log.fileno(), 1),
            (os.POSIX_SPAWN_DUP2, self._log.fileno(), 2),
            (os.POSIX_SPAWN_DUP2, high_read, 3),
            (os.POSIX_SPAWN_DUP2, high_write, 4),
        ])
        for descriptor in (commands_read, replies_write, high_read, high_write):
            os.close(descriptor)
        self._next_id = 0
        self._lock = threading.Condition()
        self._results = {}
        self._events = []
        self.console = []
        self._closed = False
        threading.Thread(target=self._read, daemon=True).start()
        self.session = None
        self._attach_page()

    # The protocol

    def _read(self):
        buffer = b''
        while True:
            try:
                chunk = os.read(self._replies, 1 << 16)
            except OSError:
                chunk = b''
            if not chunk:
                with self._lock:
                    self._closed = True
                    self._lock.notify_all()
                return
            buffer += chunk
            while b'\0' in buffer:
                message, buffer = buffer.split(b'\0', 1)
                self._receive(json.loads(message))

    def _receive(self, message):
        with self._lock:
            if 'id' in message:
                self._results[message['id']] = message
            else:
                self._events.append(message)
                self._note_console(message)
            self._lock.notify_all()

    def _note_console(self, message):
        method = message.get('method')
        params = message.get('params', {})
        if method == 'Runtime.consoleAPICalled':
            text = ' '.join(str(argument.get('value', argument.get('description', '')))
                            for argument in params.get('args', []))
            self.console.append(f"console.{params.get('type')}: {text}")
        elif method == 'Runtime.exceptionThrown':
            details = params.get('exceptionDetails', {})
            self.console.append('exception: ' + details.get('exception', {}).get('description', details.get('text', '')))
        elif method == 'Log.entryAdded':
            entry = params.get('entry', {})
            self.console.append(f"log.{entry.get('level')}: {entry.get('text')} {entry.get('url', '')}".rstrip())

    def send(self, method, params=None, session=True, timeout=60):
        with self._lock:
            self._next_id += 1
            identifier = self._next_id
        message = {'id': identifier, 'method': method, 'params': params or {}}
        if session and self.session:
            message['sessionId'] = self.session
        os.write(self._commands, json.dumps(message).encode() + b'\0')
        deadline = time.monotonic() + timeout
        with self._lock:
            while identifier not in self._results:
                remaining = deadline - time.monotonic()
                if self._closed or remaining <= 0:
                    raise BrowserError(f'no answer to {method}' + (f' (Chromium ended: {self.log()[-2000:]})' if self._closed else ''))
                self._lock.wait(remaining)
            reply = self._results.pop(identifier)
        if 'error' in reply:
            raise BrowserError(f"{method}: {reply['error'].get('message')}")
        return reply.get('result', {})

    def events(self, method):
        with self._lock:
            return [event['params'] for event in self._events if event.get('method') == method]

    def clear_events(self):
        with self._lock:
            self._events.clear()

    def _attach_page(self):
        pages = [target for target in self.send('Target.getTargets', session=False)['targetInfos']
                 if target['type'] == 'page']
        target = pages[0]['targetId'] if pages else \
            self.send('Target.createTarget', {'url': 'about:blank'}, session=False)['targetId']
        self.session = self.send('Target.attachToTarget', {'targetId': target, 'flatten': True},
                                 session=False)['sessionId']
        for domain in ('Page', 'Runtime', 'Network', 'Log'):
            self.send(f'{domain}.enable')
        self.send('Page.addScriptToEvaluateOnNewDocument', {'source': CATCH_MODULE})

    def log(self):
        """What Chromium wrote on its standard output and error."""
        self._log.seek(0)
        return self._log.read().decode(errors='replace')

    def _wait(self, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if os.waitpid(self._pid, os.WNOHANG)[0]:
                return True
            time.sleep(0.1)
        return False

    def close(self):
        try:
            self.send('Browser.close', session=False, timeout=10)
        except (BrowserError, OSError):
            pass
        if not self._wait(10):
            os.kill(self._pid, signal.SIGKILL)
            os.waitpid(self._pid, 0)
        os.close(self._commands)
        os.close(self._replies)
        self._log.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    # The page

    def navigate(self, url):
        self.clear_events()
        self.send('Page.navigate', {'url': url})
        self._wait_for_new_document()

    def reload(self):
        self.clear_events()
        self.send('Page.reload', {'ignoreCache': False})
        self._wait_for_new_document()

    def _wait_for_new_document(self):
        # Until then the old document may still answer.
        self.wait_for(lambda: self.events('Page.domContentEventFired'), 60, 'the new document')

    def evaluate(self, expression, await_promise=False):
        result = self.send('Runtime.evaluate', {'expression': expression, 'returnByValue': True,
                                                'awaitPromise': await_promise})
        if 'exceptionDetails' in result:
            details = result['exceptionDetails']
            raise BrowserError(f"{expression.strip()[:60]}: {details.get('exception', {}).get('description', details.get('text'))}")
        return result['result'].get('value')

    def wait_for(self, condition, timeout, what):
        """condition() until it gives something true; its value."""
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                raise BrowserError(f'waited {timeout} s for {what}')
            time.sleep(0.2)

    def set_offline(self, offline):
        self.send('Network.emulateNetworkConditions', {'offline': offline, 'latency': 0,
                                                       'downloadThroughput': -1, 'uploadThroughput': -1})

    def set_link(self, bytes_per_second):
        """A slow link, as a school's can be, both ways."""
        self.send('Network.emulateNetworkConditions', {'offline': False, 'latency': 20,
                                                       'downloadThroughput': bytes_per_second,
                                                       'uploadThroughput': bytes_per_second})

    def set_language(self, language):
        """The browser's first language, as the page reads it (navigator.languages)."""
        agent = self.send('Browser.getVersion', session=False)['userAgent']
        self.send('Emulation.setUserAgentOverride', {'userAgent': agent, 'acceptLanguage': language})

    def set_device(self, width, height, ratio, mobile=False, touch=False, user_agent=None, platform=None):
        """The viewport and pixel ratio of a device (a zoom on the desktop gives the same ratio),
        with a touch screen if asked."""
        self.send('Emulation.setDeviceMetricsOverride', {'width': width, 'height': height,
                                                         'deviceScaleFactor': ratio, 'mobile': mobile})
        self.send('Emulation.setTouchEmulationEnabled', {'enabled': touch, 'maxTouchPoints': 5 if touch else 1})
        if user_agent:
            self.send('Emulation.setUserAgentOverride', {'userAgent': user_agent, 'platform': platform or ''})

    def screenshot(self):
        """The viewport as PNG bytes."""
        # Fast: no filters, so decoding needs no loop over every byte.
        return base64.b64decode(self.send('Page.captureScreenshot', {'format': 'png', 'optimizeForSpeed': True})['data'])

    # Input, at viewport coordinates

    def drag(self, x, y, to_x, to_y, steps=8):
        self.send('Input.dispatchMouseEvent', {'type': 'mouseMoved', 'x': x, 'y': y})
        self.send('Input.dispatchMouseEvent', {'type': 'mousePressed', 'x': x, 'y': y, 'button': 'left',
                                               'clickCount': 1, 'buttons': 1})
        for step in range(1, steps + 1):
            self.send('Input.dispatchMouseEvent', {'type': 'mouseMoved', 'x': x + (to_x - x) * step / steps,
                                                   'y': y + (to_y - y) * step / steps, 'button': 'left',
                                                   'buttons': 1})
            time.sleep(0.03)
        self.send('Input.dispatchMouseEvent', {'type': 'mouseReleased', 'x': to_x, 'y': to_y, 'button': 'left',
                                               'clickCount': 1, 'buttons': 0})
        time.sleep(0.05)

    def wheel(self, x, y, delta_y):
        self.send('Input.dispatchMouseEvent', {'type': 'mouseWheel', 'x': x, 'y': y, 'deltaX': 0, 'deltaY': delta_y})
        time.sleep(0.05)

    def tap(self, x, y, hold):
        """A finger on the screen for hold seconds."""
        self.send('Input.dispatchTouchEvent', {'type': 'touchStart', 'touchPoints': [{'x': x, 'y': y}]})
        time.sleep(hold)
        self.send('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})
        time.sleep(0.05)

    def swipe(self, x, y, to_x, to_y, steps=12):
        self.send('Input.dispatchTouchEvent', {'type': 'touchStart', 'touchPoints': [{'x': x, 'y': y}]})
        for step in range(1, steps + 1):
            self.send('Input.dispatchTouchEvent', {'type': 'touchMove', 'touchPoints': [
                {'x': x + (to_x - x) * step / steps, 'y': y + (to_y - y) * step / steps}]})
            time.sleep(0.016)
        self.send('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})
        time.sleep(0.3)

    def pinch(self, x, y, scale):
        self.send('Input.synthesizePinchGesture', {'x': x, 'y': y, 'scaleFactor': scale,
                                                   'gestureSourceType': 'touch'})
        time.sleep(0.3)

    def click(self, x, y):
        for kind in ('mouseMoved', 'mousePressed', 'mouseReleased'):
            params = {'type': kind, 'x': x, 'y': y}
            if kind != 'mouseMoved':
                params.update(button='left', clickCount=1, buttons=1 if kind == 'mousePressed' else 0)
            self.send('Input.dispatchMouseEvent', params)
            time.sleep(0.05)

    KEYS = {'Enter': (13, '\r'), 'Escape': (27, ''), 'ArrowDown': (40, ''), 'ArrowUp': (38, ''),
            'Home': (36, ''), 'End': (35, ''), 'Tab': (9, '')}

    def press(self, key, shift=False):
        code, text = self.KEYS[key]
        common = {'key': key, 'code': key, 'windowsVirtualKeyCode': code, 'nativeVirtualKeyCode': code,
                  'modifiers': 8 if shift else 0}
        self.send('Input.dispatchKeyEvent', {'type': 'keyDown', 'text': text, **common} if text
                  else {'type': 'rawKeyDown', **common})
        self.send('Input.dispatchKeyEvent', {'type': 'keyUp', **common})
        time.sleep(0.05)
