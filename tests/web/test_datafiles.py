# SPDX-License-Identifier: GPL-3.0-or-later
"""The teacher's data files in the browser: a file the server lacks gets the error box that
names it, and a file in Windows-1250 without a byte-order mark is read with its Czech letters."""

import os
import re
import unittest

from drillpage import (APPLICATION_TITLE, COMMAND_LIST_FILE, HELP_FILE, INSTRUCTIONS_FILE, DrillPageTest,
                       data_file_text)

# Every letter of the Czech alphabet that Windows-1250 gives a byte above 127 to, among them
# the six (Š Ť Ž š ť ž) that ISO 8859-2 and Latin-1 put elsewhere or lack, in a file's usual
# CR LF lines.
CZECH_TEXT = ('Příliš žluťoučký kůň úpěl ďábelské ódy.\r\n'
              'PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY.\r\n'
              'Šťastný Ťapka a Žofie, Ňadra, Ďas, éňó.\r\n')


class MissingFileTest(DrillPageTest):

    # (case, the file the server does not have)
    CASES = [
        ('command list', COMMAND_LIST_FILE),
        ('instructions', INSTRUCTIONS_FILE),
        ('help text', HELP_FILE),
    ]

    def test_the_error_box_names_the_missing_file_and_the_form_stays(self):
        for case, name in self.CASES:
            with self.subTest(case=case):
                os.rename(self.site.path(name), self.site.path(name + '.away'))
                try:
                    self.open_page()
                    shown = self.wait_until(lambda shown: shown if shown.message_box() else None,
                                            f'the error box for {name}', timeout=180)
                    box = shown.message_box()
                    self.assertRegex(box['text'], r'^Cannot open file "(.*/)?' + re.escape(name) + r'"\. \S.*[^.]\.$')
                    self.assertEqual(box['title'], APPLICATION_TITLE)
                    self.close_message_box()
                    self.assertIsNotNone(self.probe().form(), 'the form is gone after the error box')
                finally:
                    os.rename(self.site.path(name + '.away'), self.site.path(name))


class Windows1250Test(DrillPageTest):

    def test_files_without_a_mark_are_read_as_windows_1250(self):
        for name in (INSTRUCTIONS_FILE, HELP_FILE):
            with open(self.site.path(name), 'wb') as file:
                file.write(CZECH_TEXT.encode('cp1250'))
        self.open_page()
        shown = self.wait_for_form()
        expected = data_file_text(self.site.path(INSTRUCTIONS_FILE))
        self.assertIn('ŽLUŤOUČKÝ', expected)
        self.assertEqual(shown.control('Memo2')['text'], expected)
        self.assertEqual(shown.control('Memo1')['text'], expected)


if __name__ == '__main__':
    unittest.main()
