# SPDX-License-Identifier: GPL-3.0-or-later
"""The page's accessible layer as a screen reader finds it: Chromium's own accessibility tree
(DevTools' Accessibility.getFullAXTree), which is what it hands to NVDA, JAWS, Orca or
VoiceOver. A test is taken through the layer alone, its effects read both in the tree and in
the program's probe."""

import unittest

import test_form
from drillpage import (APPLICATION_TITLE, COMMAND_LIST_FILE, NOTICE_TEXT, ROWS, DrillPageTest, data_file_lines,
                       verdict)

ROUTE = 'Odpovědi: 5krát Shift+Tab na řádek 22, 44krát Tab na řádek 1.'
HINT = 'Zadejte jednu z voleb'
NEW_TEST = 'Nové zadání: 22 nových dvojic'
# The program says a new test three seconds after the deal (form/TForm1.h), and the layer syncs
# on the program's timers.
SAID_TIMEOUT = 30


class Tree:
    """One reading of Chromium's accessibility tree: its nodes that are not ignored."""

    def __init__(self, nodes):
        self.nodes = {node['nodeId']: node for node in nodes}
        self.shown = [node for node in nodes if not node.get('ignored')]

    @staticmethod
    def field(node, name):
        return (node.get(name) or {}).get('value', '')

    @staticmethod
    def role(node):
        return Tree.field(node, 'role')

    def with_role(self, role):
        return [node for node in self.shown if self.role(node) == role]

    def text(self, node):
        """The text a screen reader reads in a node: its static texts, in order."""
        if self.role(node) in ('StaticText', 'InlineTextBox'):
            return self.field(node, 'name') if self.role(node) == 'StaticText' else ''
        return ' '.join(self.text(self.nodes[child]) for child in node.get('childIds', []) if child in self.nodes)

    def comboboxes(self):
        return self.with_role('combobox')


class AccessibleLayerTest(DrillPageTest):

    def setUp(self):
        super().setUp()
        self.open_page()
        self.shown = self.wait_for_form()
        self.browser.send('Accessibility.enable')
        self.tree = self.wait_for_tree(lambda tree: len(tree.comboboxes()) == ROWS, '22 answer boxes in the tree')

    # The tree

    def read_tree(self):
        return Tree(self.browser.send('Accessibility.getFullAXTree')['nodes'])

    def wait_for_tree(self, condition, what, timeout=SAID_TIMEOUT):
        def check():
            tree = self.read_tree()
            return tree if condition(tree) else None
        return self.browser.wait_for(check, timeout, what)

    def said(self, tree):
        statuses = tree.with_role('status')
        return ' '.join(tree.text(statuses[0]).split()) if statuses else None

    def wait_until_said(self, text):
        return self.wait_for_tree(lambda tree: self.said(tree) == text, f'the live region to say "{text}"')

    def pairs(self, shown):
        return {row: f"{shown.control(f'Edit{2 + row}')['text']} → {shown.control(f'Edit{24 + row}')['text']}"
                for row in range(1, ROWS + 1)}

    # The layer, as a screen reader works it

    def press(self, name):
        """Activates a button of the layer, as a screen reader's activation does: a click on it."""
        pressed = self.browser.evaluate(f"""(() => {{
            const button = [...document.querySelectorAll('#tyvorel-a11y button')].find(b => b.textContent === {name!r});
            if (!button) return false;
            button.click();
            return true;
        }})()""")
        self.assertTrue(pressed, f'the layer has no button "{name}"')

    def choose(self, row, item):
        """Chooses in row's list of the layer as a screen reader's own list does."""
        chosen = self.browser.evaluate(f"""(() => {{
            const select = document.querySelectorAll('#tyvorel-a11y select')[{row - 1}];
            if (!select) return false;
            select.value = '{item}';
            select.dispatchEvent(new Event('change'));
            return true;
        }})()""")
        self.assertTrue(chosen)

    def check(self, right):
        """Presses the check button of the layer and waits for the report of right answers."""
        self.press('Kontrola výsledků')
        return self.wait_until(
            lambda shown: shown if shown.control('Memo1')['text'].split('\n')[-1] == verdict(right) else None,
            f'the report of {right} right answers')

    @property
    def commands(self):
        lines = data_file_lines(self.site.path(COMMAND_LIST_FILE))
        return lines[:-1] if lines[-1] == '' else lines

    def test_every_control_has_its_role_and_name(self):
        tree = self.tree
        pairs = self.pairs(self.shown)
        boxes = tree.comboboxes()
        self.assertEqual([Tree.field(box, 'name') for box in boxes],
                         [f'Řádek {row}: {pairs[row]}, příkaz konverze' for row in range(1, ROWS + 1)])
        for box in boxes:
            self.assertEqual(Tree.field(box, 'description'), HINT)
            # A list a screen reader opens and reads: the prompt, then every command.
            self.assertEqual(Tree.field(box, 'value'), 'Zadejte příkaz')
        self.assertEqual([Tree.field(button, 'name') for button in tree.with_role('button')],
                         ['Nové zadání', 'Kontrola výsledků'])
        # Headings a screen reader jumps by: the answers are one heading away.
        headings = [Tree.field(node, 'name') for node in tree.with_role('heading')]
        self.assertEqual(headings, ['Vstupní proměnna', 'Výstupní proměnna', 'Zvolte příkaz konverze', 'Poznámka',
                                    'Pokyny'])
        fields = tree.with_role('textbox')
        self.assertEqual(Tree.field(fields[0], 'name'), 'Řádek 1, vstupní datový typ')
        self.assertEqual(Tree.field(fields[0], 'description'), ROUTE)
        self.assertEqual(Tree.field(fields[0], 'value'), self.shown.control('Edit3')['text'])
        self.assertEqual(Tree.field(fields[22], 'name'), 'Řádek 1, výstupní datový typ')
        # The report and the instructions are text to read.
        regions = {Tree.field(node, 'name'): tree.text(node) for node in tree.with_role('region')}
        self.assertIn('Pokyny', regions)
        # Its words, as HTML lays out blanks.
        self.assertEqual(regions['Pokyny'].split(), self.shown.control('Memo2')['text'].split())
        self.assertIn('Poznámka', regions)
        # The page no longer turns a screen reader away.
        page_text = self.browser.evaluate('document.querySelector(".note").textContent')
        self.assertNotIn('není přístupná', page_text)

    def test_a_new_test_before_a_check_is_an_alert_dialog(self):
        self.press('Nové zadání')
        tree = self.wait_for_tree(lambda tree: tree.with_role('alertdialog'), 'the notice as an alert dialog')
        dialog = tree.with_role('alertdialog')[0]
        self.assertEqual(Tree.field(dialog, 'name'), APPLICATION_TITLE)
        self.assertEqual(Tree.field(dialog, 'description'), NOTICE_TEXT)
        self.assertEqual(self.probe().message_box()['text'], NOTICE_TEXT)
        # Its button closes the program's box.
        self.press('OK')
        self.wait_until(lambda shown: shown.message_box() is None, 'the notice to close')
        self.wait_for_tree(lambda tree: not tree.with_role('alertdialog'), 'the alert dialog to go')

    def test_a_test_taken_through_the_layer(self):
        # Nothing answered: every row wrong, said with the result.
        shown = self.check(0)
        self.wait_until_said(verdict(0) + ' Chybně: všechny řádky.')
        right_items = {}
        for row in range(1, ROWS + 1):
            right_items[row] = self.commands.index(shown.control('Memo1')['text'].split('\n')[2 + row].split('\t')[2])
        tree = self.read_tree()
        self.assertEqual([Tree.field(box, 'description') for box in tree.comboboxes()], [f'chybně. {HINT}'] * ROWS)

        # Row 1 with the keyboard in the layer's list, the form's focus following it; the others
        # but row 22 chosen there too, row 22 a wrong command.
        self.browser.evaluate("document.querySelectorAll('#tyvorel-a11y select')[0].focus()")
        for _ in range(right_items[1] + 1):
            self.browser.press('ArrowDown')
        self.wait_until(lambda shown: shown.control('ComboBox1')['index'] == right_items[1], 'row 1 chosen')
        for row in range(2, ROWS):
            self.choose(row, right_items[row])
        self.choose(ROWS, (right_items[ROWS] + 1) % ROWS)
        shown = self.wait_until(
            lambda shown: shown if shown.control(f'ComboBox{ROWS}')['index'] == (right_items[ROWS] + 1) % ROWS
            else None, 'the choices in the form')
        self.assertEqual([shown.control(f'ComboBox{row}')['index'] for row in range(1, ROWS)],
                         [right_items[row] for row in range(1, ROWS)])
        # A changed answer loses its grade at once.
        tree = self.wait_for_tree(lambda tree: Tree.field(tree.comboboxes()[0], 'description') == HINT,
                                  'the grade to go with the change')
        self.assertEqual(Tree.field(tree.comboboxes()[0], 'value'), self.commands[right_items[1]])

        shown = self.check(ROWS - 1)
        self.assertEqual(len(shown.control('Memo1')['text'].split('\n')), 27)
        tree = self.wait_until_said(verdict(ROWS - 1) + ' Chybně: řádek 22.')
        self.assertEqual([Tree.field(box, 'description') for box in tree.comboboxes()],
                         [f'správně. {HINT}'] * (ROWS - 1) + [f'chybně. {HINT}'])

        # A choice in the form shows in the layer: row 22 made right with the mouse.
        test_form.FormTest.pick(self, ROWS, right_items[ROWS])
        self.wait_for_tree(
            lambda tree: Tree.field(tree.comboboxes()[-1], 'value') == self.commands[right_items[ROWS]],
            "row 22's choice in the layer")
        self.check(ROWS)
        self.wait_until_said(verdict(ROWS))

        # A new test: said, and the rows' new pairs named.
        self.press('Nové zadání')
        self.wait_until_said(NEW_TEST)
        shown = self.probe()
        pairs = self.pairs(shown)
        tree = self.read_tree()
        self.assertEqual([Tree.field(box, 'name') for box in tree.comboboxes()],
                         [f'Řádek {row}: {pairs[row]}, příkaz konverze' for row in range(1, ROWS + 1)])
        self.assertEqual([Tree.field(box, 'description') for box in tree.comboboxes()], [HINT] * ROWS)


if __name__ == '__main__':
    unittest.main()
