# SPDX-License-Identifier: GPL-3.0-or-later
"""The installed page: after one visit the drill starts with no network or with a failing
server, from the kept copy, and says so; while the network answers, a data file the teacher
replaced is the one read at the next start, and one taken away is gone."""

import unittest

from drillpage import COMMAND_LIST_FILE, INSTRUCTIONS_FILE, ROWS, DrillPageTest, data_file_text

NOTICE = "(() => { const box = document.getElementById('notice'); return box.hidden ? null : box.textContent; })()"
PROBLEM = "(() => { const box = document.getElementById('problem'); return box.hidden ? null : box.textContent; })()"
KEPT = 'Tyvorel běží z jejich kopie uložené při minulé návštěvě.'

# Whether the page is in the hands of its service worker, which then holds what it needs.
CONTROLLED = "!!(navigator.serviceWorker && navigator.serviceWorker.controller)"


class OfflineTest(DrillPageTest):

    def first_visit(self):
        self.browser.set_language('cs-CZ')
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
        self.assertEqual(self.browser.evaluate(NOTICE),
                         'Datové soubory se ze serveru nepodařilo načíst (server neodpovídá); ' + KEPT)

    def test_a_failing_server_starts_from_the_kept_copy_and_a_missing_file_drops_it(self):
        self.first_visit()
        commands = self.probe().control('ComboBox1')['count']
        self.assertIsNone(self.browser.evaluate(NOTICE))
        path = '/' + COMMAND_LIST_FILE
        self.site.answers[path] = (503, 'text/plain', b'Service Unavailable')
        self.browser.reload()
        shown = self.wait_for_form()
        self.assertEqual(shown.control('ComboBox1')['count'], commands)
        self.assertEqual(self.browser.evaluate(NOTICE),
                         'Datové soubory se ze serveru nepodařilo načíst (server odpověděl 503); ' + KEPT)
        # Taken away: the copy goes too, and a server error later finds none.
        for status, says in [(404, 'na serveru není (server odpověděl 404)'),
                             (500, 'se nepodařilo načíst: server odpověděl 500')]:
            with self.subTest(status=status):
                self.site.answers[path] = (status, 'text/plain', b'')
                self.browser.reload()
                text = self.browser.wait_for(lambda: self.browser.evaluate(PROBLEM), 60, 'the box')
                self.assertIn(f'Soubor {self.site.url}{COMMAND_LIST_FILE} {says}.', text)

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
