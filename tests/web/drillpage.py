# SPDX-License-Identifier: GPL-3.0-or-later
"""What the browser tests share: the site and Chromium around each test, the program's
widgets as its probe describes them, clicks on them, and the evidence a failure leaves.

Each test reads its setting from the environment, which tests/web/CMakeLists.txt sets:
TYVOREL_WEB_SITE (the built site folder), TYVOREL_CHROMIUM (the browser) and
TYVOREL_WEB_ARTIFACTS (where a failure's screenshot and console log go).
"""

import json
import os
import re
import unittest

from browser import Browser, BrowserError, Site, READ_PROBE, decode_png

# Colours as the page shows them, (red, green, blue).
PROMPT = (0xFF, 0xFF, 0xC8)
RIGHT = (0xC8, 0xFF, 0xC8)
WRONG = (0xFF, 0xC8, 0xC8)

ROWS = 22
HELP_FILE = 'TyvorelNapoveda.txt'
COMMAND_LIST_FILE = 'TyvorObsahCombo.txt'
INSTRUCTIONS_FILE = 'StPoleInstr.txt'
PROMPT_TEXT = 'Zadejte příkaz'
NOTICE_TEXT = 'Nebyl proveden test'
# The caption of the notice and the error box: the program file's name, as on Linux (the page
# gives the program the file /tyvorel).
APPLICATION_TITLE = 'tyvorel'

# Swiftshader on a busy two-core machine compiles and starts the program slowly.
START_TIMEOUT = 180
STEP_TIMEOUT = 20


def data_file_text(path):
    """A data file's text as a memo shows it: decoded by its mark, Windows-1250 without one,
    its lines separated by LF."""
    with open(path, 'rb') as file:
        data = file.read()
    for mark, encoding in ((b'\xef\xbb\xbf', 'utf-8'), (b'\xff\xfe', 'utf-16-le'), (b'\xfe\xff', 'utf-16-be')):
        if data.startswith(mark):
            text = data[len(mark):].decode(encoding)
            break
    else:
        text = data.decode('cp1250')
    return text.replace('\r\n', '\n').replace('\r', '\n')


def data_file_lines(path):
    return data_file_text(path).split('\n')


def hex_colour(colour):
    return '#%02x%02x%02x' % colour


def percentage(right):
    return right * 100 // ROWS


def verdict(right):
    percent = percentage(right)
    if percent < 70:
        ending = 'Nevyhovující výsledky.'
    elif percent < 80:
        ending = 'Velmi špatné výsledky.'
    elif percent < 95:
        ending = 'Ještě slabé výsledky.'
    else:
        ending = 'Vyhovující výsledky.'
    return f'Vaše volba vykazuje {percent}% shodu se správnými odpověďmi. {ending}'


class Shown:
    """One reading of the probe: the screen and the visible windows with their controls."""

    def __init__(self, json_text):
        data = json.loads(json_text)
        self.screen = data['screen']
        self.focus = data['focus']
        self.windows = data['windows']

    def window(self, class_name=None, name=None):
        for window in self.windows:
            if (class_name is None or window['class'] == class_name) and (name is None or window['name'] == name):
                return window
        return None

    def form(self):
        return self.window(name='Form1')

    def message_box(self):
        return self.window(class_name='QMessageBox')

    @staticmethod
    def child(window, name):
        for child in window['children']:
            if child['name'] == name:
                return child
        return None

    def control(self, name):
        form = self.form()
        return self.child(form, name) if form else None


class DrillPageTest(unittest.TestCase):
    """A fresh site copy and a fresh browser profile for every test."""

    site_compressed = False
    # Content types the server gives in place of its own, by extension.
    site_types = None

    def setUp(self):
        source = os.environ.get('TYVOREL_WEB_SITE')
        chromium = os.environ.get('TYVOREL_CHROMIUM')
        if not source or not chromium:
            self.fail('TYVOREL_WEB_SITE and TYVOREL_CHROMIUM must name the site folder and the browser')
        self.site = Site(source, compress=self.site_compressed, types=self.site_types)
        self.addCleanup(self.site.close)
        self.browser = Browser(chromium)
        self.addCleanup(self.browser.close)

    def tearDown(self):
        if self._failed():
            self._keep_evidence()

    def _failed(self):
        result = getattr(self._outcome, 'result', None)
        for test, _ in (result.failures + result.errors) if result else []:
            if test is self or getattr(test, 'test_case', None) is self:
                return True
        return False

    def _keep_evidence(self):
        folder = os.environ.get('TYVOREL_WEB_ARTIFACTS')
        if not folder:
            return
        os.makedirs(folder, exist_ok=True)
        name = re.sub(r'[^A-Za-z0-9_.-]', '_', self.id().split('.', 1)[-1])
        try:
            with open(os.path.join(folder, name + '.png'), 'wb') as file:
                file.write(self.browser.screenshot())
        except (BrowserError, OSError) as error:
            self.browser.console.append(f'(no screenshot: {error})')
        with open(os.path.join(folder, name + '.log'), 'w', encoding='utf-8') as file:
            file.write('\n'.join(self.browser.console) + '\n')

    # The program

    def probe(self):
        text = self.browser.evaluate(READ_PROBE)
        return Shown(text) if text else None

    def wait_until(self, condition, what, timeout=STEP_TIMEOUT):
        """Reads the probe until condition(shown) gives something true, and returns that."""
        def check():
            shown = self.probe()
            return condition(shown) if shown else None
        return self.browser.wait_for(check, timeout, what)

    def open_page(self, url=None):
        self.browser.navigate(url or self.site.url)

    def wait_for_form(self, timeout=START_TIMEOUT):
        """Waits until the form shows its rows, then returns the probe's reading; fails at once
        when a message box comes instead."""
        def dealt(shown):
            form = shown.form()
            return shown if form and shown.child(form, f'ComboBox{ROWS}') or shown.message_box() else None
        shown = self.wait_until(dealt, 'the form with its answer boxes', timeout)
        box = shown.message_box()
        if box:
            self.fail(f"a box instead of the form: {box['text']}")
        return shown

    def page_point(self, shown, rectangle, x=None, y=None):
        """The viewport point of a spot inside a widget's rectangle (its middle by default)."""
        left, top, width, height = rectangle
        x = width // 2 if x is None else (x if x >= 0 else width + x)
        y = height // 2 if y is None else y
        offset = self.canvas_offset(shown)
        return offset[0] + left + x, offset[1] + top + y

    def canvas_offset(self, shown):
        """Where the probe's screen coordinates start in the viewport."""
        if not hasattr(self, '_canvas_offset'):
            self._canvas_offset = self.browser.evaluate(CANVAS_OFFSET)
            self.assertIsNotNone(self._canvas_offset, 'the page has no canvas')
        return (self._canvas_offset[0] - shown.screen[0], self._canvas_offset[1] - shown.screen[1])

    def forget_canvas_offset(self):
        """After the page has scrolled, the canvas stands elsewhere in the viewport."""
        self.__dict__.pop('_canvas_offset', None)

    def click_control(self, shown, rectangle, x=None, y=None):
        self.browser.click(*self.page_point(shown, rectangle, x, y))

    def screenshot(self):
        return decode_png(self.browser.screenshot())

    def viewport_rectangle(self, shown, rectangle):
        x, y = self.page_point(shown, rectangle, 0, 0)
        return (x, y, rectangle[2], rectangle[3])

    def close_message_box(self):
        """Presses the open box's OK button and waits until the box is gone."""
        shown = self.probe()
        box = shown.message_box()
        self.assertIsNotNone(box, 'no message box is open')
        button = next(child for child in box['children'] if child['class'] == 'QPushButton')
        self.click_control(shown, button['geometry'])
        self.wait_until(lambda shown: shown.message_box() is None, 'the message box to close')


# The top-left corner of the program's canvas in the viewport, (x, y).
CANVAS_OFFSET = r"""
(() => {
    const canvas = document.querySelector('canvas');
    if (!canvas)
        return null;
    const place = canvas.getBoundingClientRect();
    return [Math.round(place.left), Math.round(place.top)];
})()
"""
