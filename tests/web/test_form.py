# SPDX-License-Identifier: GPL-3.0-or-later
"""The drill in the browser: the form, picking answers, the check's report, the notice and a
new test, each seen both in the probe and in the page's pixels."""

import unittest

from drillpage import (APPLICATION_TITLE, COMMAND_LIST_FILE, HELP_FILE, NOTICE_TEXT, PROMPT, PROMPT_TEXT, RIGHT, ROWS, WRONG, DrillPageTest,
                       data_file_lines, hex_colour, verdict)

TITLE = 'Tyvorel datových typů'

# A box counts as painted in a colour when at least this share of its pixels has it exactly:
# its frame, text and arrow take the rest.
PAINTED_SHARE = 0.4


class FormTest(DrillPageTest):

    def setUp(self):
        super().setUp()
        self.open_page()
        self.shown = self.wait_for_form()

    def answer_boxes(self, shown):
        return [shown.control(f'ComboBox{row}') for row in range(1, ROWS + 1)]

    def assert_boxes_painted(self, shown, colours):
        """Each answer box's base colour in the probe and its pixels in a screenshot."""
        image = self.screenshot()
        for row, (box, colour) in enumerate(zip(self.answer_boxes(shown), colours), start=1):
            with self.subTest(row=row, colour=hex_colour(colour)):
                self.assertEqual(box['base'], hex_colour(colour))
                rectangle = self.viewport_rectangle(shown, box['geometry'])
                share = image.count(rectangle, colour) / (rectangle[2] * rectangle[3])
                self.assertGreaterEqual(share, PAINTED_SHARE, f'row {row} is not painted {hex_colour(colour)}')

    def press_button(self, name):
        shown = self.probe()
        self.click_control(shown, shown.control(name)['geometry'])

    def report_lines(self, shown):
        return shown.control('Memo1')['text'].split('\n')

    def check(self):
        """Presses the check button and returns the report once it is written."""
        self.press_button('Button2')
        return self.wait_until(
            lambda shown: shown if self.report_lines(shown)[0] == 'SPRÁVNÉ ODPOVĚDI:' else None, 'the report')

    def pick(self, row, item):
        """Opens row's list with the mouse and clicks the item, scrolling the list to it."""
        shown = self.probe()
        box = shown.control(f'ComboBox{row}')
        self.click_control(shown, box['geometry'], x=-6)
        popup = self.wait_until(lambda shown: shown.window(class_name='QComboBoxPrivateContainer'),
                                f'the list of row {row}')
        for _ in range(len(self.commands) + 1):
            view = next(child for child in popup['children'] if 'items' in child)
            wanted = [entry for entry in view['items'] if entry['row'] == item]
            if wanted:
                break
            self.browser.press('ArrowDown')
            popup = self.probe().window(class_name='QComboBoxPrivateContainer')
        self.assertTrue(wanted, f'item {item} never showed in the list of row {row}')
        self.click_control(self.probe(), wanted[0]['geometry'])
        self.wait_until(lambda shown: shown.control(f'ComboBox{row}')['index'] == item
                        and shown.window(class_name='QComboBoxPrivateContainer') is None,
                        f'item {item} chosen in row {row}')

    @property
    def commands(self):
        # As the list takes them: a line break at the very end adds no item.
        lines = data_file_lines(self.site.path(COMMAND_LIST_FILE))
        return lines[:-1] if lines[-1] == '' else lines

    def test_form_shows_its_rows_with_pale_yellow_answer_boxes(self):
        shown = self.shown
        self.assertEqual(shown.form()['title'], TITLE)
        self.assertEqual(self.browser.evaluate('document.title'), TITLE)
        for row, box in enumerate(self.answer_boxes(shown), start=1):
            with self.subTest(row=row):
                self.assertEqual((box['text'], box['index'], box['count']), (PROMPT_TEXT, -1, len(self.commands)))
                self.assertTrue(shown.control(f'Edit{2 + row}')['text'])
                self.assertTrue(shown.control(f'Edit{24 + row}')['text'])
        self.assert_boxes_painted(shown, [PROMPT] * ROWS)

    def test_new_test_before_a_check_shows_the_notice_and_deals_nothing(self):
        before = {row: self.shown.control(f'Edit{2 + row}')['text'] for row in range(1, ROWS + 1)}
        self.press_button('Button1')
        shown = self.wait_until(lambda shown: shown if shown.message_box() else None, 'the notice')
        box = shown.message_box()
        self.assertEqual(box['text'], NOTICE_TEXT)
        self.assertEqual(box['title'], APPLICATION_TITLE)
        self.close_message_box()
        shown = self.probe()
        self.assertEqual({row: shown.control(f'Edit{2 + row}')['text'] for row in range(1, ROWS + 1)}, before)
        self.assertEqual(shown.control('Memo1')['text'].split('\n'), data_file_lines(self.site.path(HELP_FILE)))

    # (case, how many rows to answer right, what the other rows hold). The grade bands are the
    # engine's, held at every edge by tests/tst_engine.cpp; in the page one round with right
    # and wrong answers, after the check of nothing, proves the picks, colours and report reach it.
    CHECKS = [
        ('18 right, the rest a wrong command: 81 %', 18, 'wrong'),
    ]

    def test_check_grades_the_picked_answers_and_a_new_test_resets_them(self):
        # A check with nothing answered: every row wrong, and the report names the right commands.
        shown = self.check()
        lines = self.report_lines(shown)
        self.assertEqual(len(lines), 27, lines)
        self.assertEqual(lines[1:3] + lines[25:26], [' '] * 3)
        self.assertEqual(lines[26], verdict(0))
        self.assert_boxes_painted(shown, [WRONG] * ROWS)
        right_items = {}
        for row in range(1, ROWS + 1):
            number, command = lines[2 + row].split('\t')[1:]
            self.assertEqual(number, str(row))
            self.assertIn(command, self.commands)
            right_items[row] = self.commands.index(command)

        chosen = {}
        for case, right, others in self.CHECKS:
            with self.subTest(case=case):
                for row in range(1, ROWS + 1):
                    item = right_items[row] if row <= right else \
                        (right_items[row] + 1) % ROWS if others == 'wrong' else None
                    if item is not None and chosen.get(row) != item:
                        self.pick(row, item)
                        chosen[row] = item
                shown = self.check()
                lines = self.report_lines(shown)
                self.assertEqual(len(lines), 27)
                self.assertEqual(lines[26], verdict(right))
                for row in range(1, ROWS + 1):
                    self.assertEqual(shown.control(f'ComboBox{row}')['index'], chosen.get(row, -1))
                expected = [RIGHT if row <= right else WRONG for row in range(1, ROWS + 1)]
                self.assert_boxes_painted(shown, expected)

        # After a check a new test deals again: every box back to its prompt, the help text back.
        self.press_button('Button1')
        shown = self.wait_until(
            lambda shown: shown if all(box['index'] == -1 for box in self.answer_boxes(shown)) else None,
            'the new test')
        self.assertIsNone(shown.message_box())
        self.assertEqual([box['text'] for box in self.answer_boxes(shown)], [PROMPT_TEXT] * ROWS)
        self.assertEqual(self.report_lines(shown), data_file_lines(self.site.path(HELP_FILE)))
        self.assert_boxes_painted(shown, [PROMPT] * ROWS)


if __name__ == '__main__':
    unittest.main()
