# SPDX-License-Identifier: GPL-3.0-or-later
"""The form as the page's own: no title bar of Qt's to close or drag it by and no edge to
resize it by, drawn whole and at the screen's own resolution at every pixel ratio a zoom or a
pinch gives, and a keyboard that leaves it for the page at either end and comes back."""

import time
import unittest

from drillpage import PROMPT, ROWS, DrillPageTest

TITLE = 'Tyvorel datových typů'
PAINTED_SHARE = 0.4

# The canvas's size in its CSS pixels (web/tyvorel-page.css).
CANVAS = (800, 600)

CANVAS_STATE = r"""
(() => {
    const canvas = document.querySelector('canvas');
    const view = window.visualViewport;
    return {width: canvas.width, height: canvas.height, ratio: window.devicePixelRatio,
            scale: view ? view.scale : 1, left: view ? view.pageLeft : scrollX, top: view ? view.pageTop : scrollY,
            place: (r => [r.left + scrollX, r.top + scrollY])(canvas.getBoundingClientRect())};
})()
"""

ACTIVE_ELEMENT = "document.activeElement ? document.activeElement.id || document.activeElement.tagName : null"


class PageTest(DrillPageTest):

    def canvas_state(self):
        return self.browser.evaluate(CANVAS_STATE)

    def assert_drawn(self, shown, what):
        """Every answer box painted in the prompt's colour at the pixels where the page shows it,
        on a canvas of one pixel per device pixel."""
        state = self.canvas_state()
        ratio = min(state['ratio'] * state['scale'], state['ratio'])
        self.assertEqual((state['width'], state['height']),
                         (round(CANVAS[0] * ratio), round(CANVAS[1] * ratio)),
                         f'{what}: the canvas is not drawn at the ratio {ratio}')
        image = self.screenshot()
        # A page point's pixel in the screenshot: the visual viewport, scaled by the pinch and the
        # device's ratio.
        to_pixel = state['ratio'] * state['scale']
        for row in range(1, ROWS + 1):
            box = shown.control(f'ComboBox{row}')['geometry']
            page_x = state['place'][0] + box[0] - shown.screen[0]
            page_y = state['place'][1] + box[1] - shown.screen[1]
            rectangle = (round((page_x - state['left']) * to_pixel), round((page_y - state['top']) * to_pixel),
                         round(box[2] * to_pixel), round(box[3] * to_pixel))
            if rectangle[0] < 0 or rectangle[1] < 0 or rectangle[0] + rectangle[2] > image.width \
                    or rectangle[1] + rectangle[3] > image.height:
                continue
            share = image.count(rectangle, PROMPT) / (rectangle[2] * rectangle[3])
            self.assertGreaterEqual(share, PAINTED_SHARE, f'{what}: row {row} is not painted')

    def wait_for_canvas(self, ratio, what):
        self.browser.wait_for(lambda: self.canvas_state()['width'] == round(CANVAS[0] * ratio), 20,
                              f'the canvas at the ratio {ratio} ({what})')
        # The repaint comes in the next animation frame; the compositor's in the one after.
        time.sleep(1.0)


class FrameTest(PageTest):

    def test_the_form_cannot_be_closed_moved_or_resized(self):
        self.open_page()
        shown = self.wait_for_form()
        form = shown.form()
        self.assertEqual(form['frame'], form['geometry'], 'the form has a frame of its own')
        self.assertEqual(form['frame'], shown.screen, 'the form does not fill the canvas')
        self.assertEqual(self.browser.evaluate("document.getElementById('titlebar').textContent"), TITLE)
        left, top = self.canvas_offset(shown)
        left += shown.screen[0]
        top += shown.screen[1]
        width, height = CANVAS
        # (case, from, to): where Qt's title bar, its × and the window's edges would be.
        gestures = [
            ('a drag by the top edge', (left + 300, top + 8), (left + 50, top + 296)),
            ('a click at the top right corner', (left + width - 12, top + 8), None),
            ('a drag by the bottom right corner', (left + width - 2, top + height - 2), (left + 500, top + 400)),
            ('a drag by the left edge', (left + 1, top + 300), (left + 200, top + 300)),
        ]
        for case, start, end in gestures:
            with self.subTest(case=case):
                if end:
                    self.browser.drag(*start, *end)
                else:
                    self.browser.click(*start)
                time.sleep(0.5)
                shown = self.probe()
                self.assertIsNotNone(shown.form(), 'the form is gone')
                self.assertEqual(shown.form()['frame'], form['frame'])
                self.assert_drawn(shown, case)


class ZoomTest(PageTest):

    # The ratios a browser's zoom and the screens of laptops, tablets and phones give, one after
    # another on the running drill, after a start at 125 %.
    RATIOS = [1.1, 1.5, 2, 3, 1.25, 1]

    def test_the_form_is_drawn_whole_at_every_ratio(self):
        self.browser.set_device(1280, 900, 1.25)
        self.open_page()
        shown = self.wait_for_form()
        self.wait_for_canvas(1.25, 'at the start')
        self.assert_drawn(shown, 'a start at 1.25')
        for ratio in self.RATIOS:
            with self.subTest(ratio=ratio):
                self.browser.set_device(1280, 900, ratio)
                self.wait_for_canvas(ratio, 'after a zoom')
                self.assert_drawn(self.probe(), f'a zoom to {ratio}')

    def test_a_pinch_and_back_on_a_tablet_leaves_the_form_whole(self):
        self.browser.set_device(1024, 768, 2, mobile=True, touch=True)
        self.open_page()
        shown = self.wait_for_form()
        self.wait_for_canvas(2, 'at the start')
        centre = (400, 300)
        for case, scale in [('spread', 1.6), ('squeezed back', 1 / 1.6), ('squeezed further', 0.8), ('spread back', 1.25)]:
            with self.subTest(case=case):
                self.browser.pinch(*centre, scale)
                time.sleep(1.5)
                self.assert_drawn(shown, case)


class KeyboardTest(PageTest):

    def setUp(self):
        super().setUp()
        self.open_page()
        self.wait_for_form()

    def active(self):
        return self.browser.evaluate(ACTIVE_ELEMENT)

    def enter_from_page(self, backward):
        """The focus comes to the canvas as a Tab (Shift+Tab) from the page brings it; headless
        Chromium moves no focus for a Tab that starts on the page's body."""
        self.browser.evaluate("window.dispatchEvent(new KeyboardEvent('keydown', {key: 'Tab', shiftKey: %s})); "
                              "document.getElementById('drill').focus()" % ('true' if backward else 'false'))
        time.sleep(0.3)

    def tab_until_out(self, backward):
        """The controls Tab (Shift+Tab) visits until the focus leaves the canvas."""
        visited = [self.probe().focus]
        for _ in range(200):
            self.browser.press('Tab', shift=backward)
            if self.active() != 'drill':
                return visited
            visited.append(self.probe().focus)
        self.fail('Shift+Tab never leaves the form' if backward else 'Tab never leaves the form')

    def test_tab_leaves_the_form_at_either_end_and_comes_back(self):
        self.assertEqual(self.active(), 'drill')
        forward = self.tab_until_out(backward=False)
        last = forward[-1]
        self.assertEqual(self.probe().focus, last, 'the focus moved inside the form as it left')
        # Back from the page's end: the last control, and Tab from it leaves at once.
        self.enter_from_page(backward=True)
        self.assertEqual((self.active(), self.probe().focus), ('drill', last))
        backward = self.tab_until_out(backward=True)
        first = backward[-1]
        self.assertEqual(len(backward), len(set(backward)), f'a control came twice: {backward}')
        self.assertGreater(len(backward), ROWS)
        # Back from the page's start: the first control, and Shift+Tab from it leaves at once.
        self.enter_from_page(backward=False)
        self.assertEqual((self.active(), self.probe().focus), ('drill', first))
        self.browser.press('Tab', shift=True)
        self.assertNotEqual(self.active(), 'drill')


if __name__ == '__main__':
    unittest.main()
