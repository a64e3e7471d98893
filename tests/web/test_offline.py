# SPDX-License-Identifier: GPL-3.0-or-later
"""The installed page: after one visit the drill starts with no network, and while the network
answers, a data file the teacher replaced is the one read at the next start."""

import unittest

from drillpage import INSTRUCTIONS_FILE, ROWS, DrillPageTest, data_file_text

# Whether the page is in the hands of its service worker, which then holds what it needs.
CONTROLLED = "!!(navigator.serviceWorker && navigator.serviceWorker.controller)"


class OfflineTest(DrillPageTest):

    def first_visit(self):
        self.open_page()
        self.wait_for_form()
        self.browser.wait_for(lambda: self.browser.evaluate(CONTROLLED), 60, 'the service worker to take the page')

    def test_the_drill_starts_offline_after_a_first_visit(self):
        self.first_visit()
        instructions = data_file_text(self.site.path(INSTRUCTIONS_FILE))
        self.site.stop()
        self.browser.set_offline(True)
        self.browser.reload()
        shown = self.wait_for_form()
        self.assertIsNone(shown.message_box())
        self.assertEqual(shown.control(f'ComboBox{ROWS}')['count'], shown.control('ComboBox1')['count'])
        self.assertGreaterEqual(shown.control('ComboBox1')['count'], ROWS)
        self.assertEqual(shown.control('Memo2')['text'], instructions)

    def test_a_replaced_data_file_is_read_at_the_next_start(self):
        self.first_visit()
        replaced = 'Nové pokyny od učitele.\r\nDruhý řádek.\r\n'
        with open(self.site.path(INSTRUCTIONS_FILE), 'wb') as file:
            file.write(b'\xef\xbb\xbf' + replaced.encode('utf-8'))
        self.browser.reload()
        shown = self.wait_for_form()
        self.assertEqual(shown.control('Memo2')['text'], replaced.replace('\r\n', '\n'))


if __name__ == '__main__':
    unittest.main()
