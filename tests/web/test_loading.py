# SPDX-License-Identifier: GPL-3.0-or-later
"""The page while the drill loads: a bar that never runs ahead of the bytes a slow link can
have brought when the server compresses them, and what the page says when it cannot load the
drill at all (opened as a file, the program missing from the server)."""

import gzip
import os
import time
import unittest

from drillpage import COMMAND_LIST_FILE, HELP_FILE, INSTRUCTIONS_FILE, START_TIMEOUT, DrillPageTest

# The loading bar as the page shows it: (its value, or None while it shows no share, its text).
BAR = r"""
(() => {
    const bar = document.getElementById('loading-bar');
    const what = document.getElementById('loading-what');
    if (!bar || !what || document.getElementById('loading').hidden || document.body.classList.contains('running'))
        return null;
    return [bar.hasAttribute('value') ? bar.value : null, what.textContent];
})()
"""
PROBLEM = "(() => { const box = document.getElementById('problem'); return box && !box.hidden ? box.textContent : null; })()"
# What the page and the program fetch.
DOWNLOADS = ['index.html', 'tyvorel-page.css', 'tyvorel-page.js', 'qtloader.js', 'tyvorel.js', 'tyvorel.wasm',
             'fonts/tahoma.ttf', 'fonts/LiberationMono-Regular.ttf', HELP_FILE, COMMAND_LIST_FILE, INSTRUCTIONS_FILE]


class CompressedProgressTest(DrillPageTest):

    site_compressed = True
    # A school's slow link, in bytes a second.
    LINK = 400_000
    # What the bar may run ahead of the bytes in: the page's own files come first, uncounted.
    SLACK = 0.08

    def test_the_bar_never_runs_ahead_of_the_compressed_bytes(self):
        compressed = 0
        for name in DOWNLOADS:
            with open(self.site.path(name), 'rb') as file:
                compressed += len(gzip.compress(file.read(), compresslevel=9))
        self.browser.set_link(self.LINK)
        started = time.monotonic()
        self.open_page()
        samples = []
        deadline = started + START_TIMEOUT
        while time.monotonic() < deadline:
            bar = self.browser.evaluate(BAR)
            elapsed = time.monotonic() - started
            if bar is None:
                break
            samples.append((elapsed, *bar))
            time.sleep(0.2)
        self.wait_for_form()
        self.assertGreater(len(samples), 5, 'the bar was hardly seen')
        for elapsed, value, text in samples:
            if value is None or not text.startswith('Načítá se'):
                continue
            possible = min(self.LINK * elapsed / compressed, 1)
            self.assertLessEqual(value, possible + self.SLACK,
                                 f'{value:.0%} at {elapsed:.1f} s, when at most {possible:.0%} of the bytes can be in')
        self.assertGreater(max(value or 0 for _, value, _ in samples), 0.8, 'the bar never neared its end')
        stood_full = [sample for sample in samples if sample[1] is not None and sample[1] >= 0.999 and
                      sample[2].startswith('Načítá se')]
        self.assertFalse(stood_full, 'the bar stood full while it said it was loading')


class CannotLoadTest(DrillPageTest):

    def test_the_page_says_why_the_drill_cannot_load(self):
        # (case, what the site lacks, how the page is opened, what the box says)
        cases = [
            ('opened as a file', None, 'file', 'spusťte například „python3 -m http.server“'),
            ('the program missing', 'tyvorel.wasm', 'http', 'Tyvorel se nepodařilo načíst (404'),
        ]
        for case, missing, how, says in cases:
            with self.subTest(case=case):
                if missing:
                    os.remove(self.site.path(missing))
                self.browser.console.clear()
                self.open_page('file://' + self.site.path('index.html') if how == 'file' else None)
                text = self.browser.wait_for(lambda: self.browser.evaluate(PROBLEM), 60, 'the box')
                self.assertIn(says, text)
                time.sleep(1)
                errors = [line for line in self.browser.console if 'TypeError' in line or 'is not a function' in line]
                self.assertEqual(errors, [])


if __name__ == '__main__':
    unittest.main()
