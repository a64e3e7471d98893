# SPDX-License-Identifier: GPL-3.0-or-later
"""Touch and the wheel on the form: a tap, quick or slow, opens an answer box's list and leaves
it open until an item is tapped; a swipe or a wheel turn that no control uses scrolls the page,
one over a text that scrolls scrolls the text; on a phone a tap never puts the focus into a
hidden text box, so the view stays where the pupil put it."""

import time
import unittest

from drillpage import HELP_FILE, DrillPageTest

POPUP = 'QComboBoxPrivateContainer'
SCROLL = '[Math.round(visualViewport.pageLeft), Math.round(visualViewport.pageTop)]'
ACTIVE_TAG = 'document.activeElement ? document.activeElement.tagName : null'
# A phone's browser as Qt tells one apart: it then types through a text box of its own.
PHONE_AGENT = ('Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) '
               'Chrome/120.0 Mobile Safari/537.36')

# A help text longer than the memo shows, so that the memo has something to scroll.
LONG_HELP = ''.join(f'Řádek nápovědy číslo {line}.\r\n' for line in range(1, 121)).encode('cp1250')


class TouchTest(DrillPageTest):

    def start(self, width, height, ratio, **device):
        with open(self.site.path(HELP_FILE), 'wb') as file:
            file.write(LONG_HELP)
        self.browser.set_device(width, height, ratio, mobile=True, touch=True, **device)
        self.open_page()
        return self.wait_for_form()

    def tap_control(self, name, hold, x=None):
        shown = self.probe()
        self.browser.tap(*self.page_point(shown, shown.control(name)['geometry'], x), hold)

    def popup(self):
        return self.probe().window(class_name=POPUP)

    def test_quick_and_slow_taps_open_the_list_and_leave_it_open(self):
        self.start(1024, 768, 2)
        # (case, row, where on the box, how long the finger stays)
        cases = [
            ('a quick tap on the arrow', 1, -6, 0.08),
            ('a slow tap on the arrow', 2, -6, 0.8),
            ('a slow tap on the prompt', 3, 20, 0.8),
            ('a quick tap on the prompt', 4, 20, 0.08),
        ]
        for case, row, x, hold in cases:
            with self.subTest(case=case):
                self.tap_control(f'ComboBox{row}', hold, x)
                self.wait_until(lambda shown: shown.window(class_name=POPUP), f'the list of row {row}')
                time.sleep(1.0)
                popup = self.popup()
                self.assertIsNotNone(popup, 'the list closed after the tap')
                view = next(child for child in popup['children'] if 'items' in child)
                item = view['items'][1]
                shown = self.probe()
                self.browser.tap(*self.page_point(shown, item['geometry']), 0.08)
                self.wait_until(lambda shown: shown.control(f'ComboBox{row}')['index'] == item['row']
                                and shown.window(class_name=POPUP) is None, f'item {item["row"]} chosen in row {row}')

    def test_a_sideways_swipe_on_a_phone_pans_the_page(self):
        shown = self.start(390, 844, 3)
        self.assertEqual(self.browser.evaluate(SCROLL), [0, 0])
        # Over the answer boxes, none of which scrolls.
        box = self.page_point(shown, shown.control('ComboBox5')['geometry'], 10)
        x, y = min(box[0], 300), box[1]
        self.browser.swipe(x, y, x - 200, y)
        self.assertGreater(self.browser.evaluate(SCROLL)[0], 100, 'a swipe over the form does not pan the page')

    def test_a_swipe_over_the_help_text_scrolls_the_text_not_the_page(self):
        shown = self.start(1024, 700, 2)
        before = shown.control('Memo1')['scroll']
        memo = self.page_point(shown, shown.control('Memo1')['geometry'])
        page = self.browser.evaluate(SCROLL)
        self.browser.swipe(memo[0], memo[1] + 60, memo[0], memo[1] - 60)
        self.wait_until(lambda shown: shown.control('Memo1')['scroll'] > before, 'the help text to scroll')
        self.assertEqual(self.browser.evaluate(SCROLL), page)

    def test_a_tap_on_a_phone_keeps_the_view_and_the_focus_on_the_canvas(self):
        shown = self.start(390, 844, 3, user_agent=PHONE_AGENT, platform='Linux armv8l')
        box = self.page_point(shown, shown.control('ComboBox5')['geometry'], 10)
        x, y = min(box[0], 300), box[1]
        self.browser.swipe(x, y, x - 200, y)
        view = self.browser.evaluate(SCROLL)
        self.assertGreater(view[0], 0)
        for case, name, at in [('an answer box', 'ComboBox6', 20), ('the instructions', 'Memo2', None)]:
            with self.subTest(case=case):
                shown = self.probe()
                point = self.page_point(shown, shown.control(name)['geometry'], at)
                # The probe's places are the layout's; a touch lands in the panned view.
                self.browser.tap(point[0] - view[0], point[1] - view[1], 0.08)
                time.sleep(0.8)
                self.assertEqual(self.browser.evaluate(SCROLL), view, 'the view jumped')
                self.assertEqual(self.browser.evaluate(ACTIVE_TAG), 'CANVAS')
                if self.popup():
                    self.browser.press('Escape')
                    self.wait_until(lambda shown: shown.window(class_name=POPUP) is None, 'the list to close')


class WheelTest(DrillPageTest):

    def test_the_wheel_scrolls_the_page_where_no_control_uses_it(self):
        with open(self.site.path(HELP_FILE), 'wb') as file:
            file.write(LONG_HELP)
        self.browser.set_device(1024, 520, 1)
        self.open_page()
        shown = self.wait_for_form()
        self.assertEqual(self.browser.evaluate(SCROLL), [0, 0])
        # Over an answer box without the focus: the page.
        self.browser.wheel(*self.page_point(shown, shown.control('ComboBox3')['geometry']), 120)
        scrolled = self.browser.wait_for(lambda: self.browser.evaluate(SCROLL)[1] > 0 and self.browser.evaluate(SCROLL),
                                         10, 'the page to scroll')
        self.forget_canvas_offset()
        # Over the help text, which scrolls: the text, not the page.
        shown = self.probe()
        before = shown.control('Memo1')['scroll']
        self.browser.wheel(*self.page_point(shown, shown.control('Memo1')['geometry']), 120)
        self.wait_until(lambda shown: shown.control('Memo1')['scroll'] > before, 'the help text to scroll')
        time.sleep(0.5)
        self.assertEqual(self.browser.evaluate(SCROLL), scrolled)


if __name__ == '__main__':
    unittest.main()
