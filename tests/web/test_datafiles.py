# SPDX-License-Identifier: GPL-3.0-or-later
"""The teacher's data files in the browser: a file the server does not give (taken away, a web
page in its place, a server error) gets the page's box naming its address and the server's
answer, and a file in Windows-1250 without a byte-order mark is read with its Czech letters."""

import os
import time
import unittest

from drillpage import COMMAND_LIST_FILE, HELP_FILE, INSTRUCTIONS_FILE, DrillPageTest, data_file_text

# Every letter of the Czech alphabet that Windows-1250 gives a byte above 127 to, among them
# the six (Š Ť Ž š ť ž) that ISO 8859-2 and Latin-1 put elsewhere or lack, in a file's usual
# CR LF lines.
CZECH_TEXT = ('Příliš žluťoučký kůň úpěl ďábelské ódy.\r\n'
              'PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY.\r\n'
              'Šťastný Ťapka a Žofie, Ňadra, Ďas, éňó.\r\n')


# What a server answers for a file it does not have: its index page, with the status of a
# found file.
INDEX_PAGE = b'<!DOCTYPE html>\n<html lang="cs"><head><title>Na\xc5\xa1e \xc5\xa1kola</title></head><body>Home</body></html>\n'

# The page's box while it shows, or None.
PROBLEM = "(() => { const box = document.getElementById('problem'); return box.hidden ? null : box.textContent; })()"


class MissingFileTest(DrillPageTest):

    # (case, the file, the server's answer for it (status, type, body), or None for a file
    # taken away, what the page's box says of it)
    CASES = [
        ('command list taken away', COMMAND_LIST_FILE, None, 'na serveru není (server odpověděl 404)'),
        ('instructions taken away', INSTRUCTIONS_FILE, None, 'na serveru není (server odpověděl 404)'),
        ('help text taken away', HELP_FILE, None, 'na serveru není (server odpověděl 404)'),
        ('an index page for the command list', COMMAND_LIST_FILE, (200, 'text/html; charset=utf-8', INDEX_PAGE),
         'na serveru není: server místo něj poslal webovou stránku'),
        ('a web page sent as text for the help', HELP_FILE, (200, 'text/plain', INDEX_PAGE),
         'na serveru není: server místo něj poslal webovou stránku'),
        ('a server error for the instructions', INSTRUCTIONS_FILE, (500, 'text/html', b'<h1>Internal Server Error</h1>'),
         'se nepodařilo načíst: server odpověděl 500'),
    ]

    def test_the_page_names_the_file_and_the_server_answer_and_the_drill_waits(self):
        self.browser.set_language('cs-CZ')
        for case, name, answer, says in self.CASES:
            with self.subTest(case=case):
                if answer:
                    self.site.answers['/' + name] = answer
                else:
                    os.rename(self.site.path(name), self.site.path(name + '.away'))
                try:
                    self.open_page()
                    text = self.browser.wait_for(lambda: self.browser.evaluate(PROBLEM), 60, f'the box for {name}')
                    self.assertIn(f'Soubor {self.site.url}{name} {says}.', text)
                    # Nothing of a web page reaches the form: the program does not start.
                    time.sleep(2)
                    self.assertIsNone(self.probe())
                finally:
                    self.site.answers.clear()
                    if not answer:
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
