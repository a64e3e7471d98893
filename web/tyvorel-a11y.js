// SPDX-License-Identifier: GPL-3.0-or-later
// The page's accessible layer: Qt 6.4 draws the drill on a canvas and tells a screen reader
// nothing, so the program (web/AccessibleLayer.cpp) describes its controls here whenever they
// change, and this keeps an HTML element over each, of the role a screen reader knows: the
// type fields as read-only text fields, the answer boxes as lists to choose from, the report
// and the instructions as text under headings, the buttons as buttons, a message box as an
// alert dialog, and what the form says aloud in a live region. The layer draws nothing and
// takes no pointer: a sighted pupil works the canvas as before. What a screen reader does in
// it is done in the form, and where it moves the focus, the form's focus follows.
'use strict';

(function () {
    let module = null;
    let layer = null;
    let live = null;
    // The elements by the program's names of their controls (and "heading:<text>").
    const elements = new Map();
    let saidCount = 0;
    let items = [];

    function call(name, ...args) {
        if (module && typeof module[name] === 'function')
            module[name](...args);
    }

    function create() {
        layer = document.createElement('div');
        layer.id = 'tyvorel-a11y';
        // Over the canvas, transparent and not hit by the pointer; still in the accessibility
        // tree, which opacity does not change.
        Object.assign(layer.style, {
            position: 'absolute', inset: '0', overflow: 'hidden', opacity: '0', pointerEvents: 'none',
        });
        live = document.createElement('div');
        live.setAttribute('role', 'status');
        live.setAttribute('aria-live', 'polite');
        live.setAttribute('aria-atomic', 'true');
        live.id = 'tyvorel-said';
        layer.append(live);
        const stage = document.getElementById('stage') || document.body;
        stage.append(layer);
    }

    function inLayer(element) {
        return layer && element && layer.contains(element);
    }

    function place(element, rectangle, screen) {
        const [x, y, width, height] = rectangle;
        Object.assign(element.style, {
            position: 'absolute',
            left: `${x - screen[0]}px`,
            top: `${y - screen[1]}px`,
            width: `${width}px`,
            height: `${height}px`,
            margin: '0',
            padding: '0',
            boxSizing: 'border-box',
            overflow: 'hidden',
        });
    }

    function setAttribute(element, name, value) {
        if (value)
            element.getAttribute(name) !== value && element.setAttribute(name, value);
        else
            element.removeAttribute(name);
    }

    // Tab and Shift+Tab go through the form's order, not the page's; the other keys are the
    // element's own.
    function followTab(element) {
        element.addEventListener('keydown', (event) => {
            if (event.key !== 'Tab')
                return;
            event.preventDefault();
            call('_tyvorel_a11y_move_focus', Number(element.dataset.control), event.shiftKey ? 0 : 1);
        });
        element.addEventListener('focus', () => call('_tyvorel_a11y_focus', Number(element.dataset.control)));
    }

    function makeElement(control) {
        let element;
        switch (control.role) {
        case 'heading':
            element = document.createElement('h2');
            break;
        case 'field':
            element = document.createElement('input');
            element.type = 'text';
            element.readOnly = true;
            break;
        case 'answer':
            element = document.createElement('select');
            element.addEventListener('change', () =>
                call('_tyvorel_a11y_choose', Number(element.dataset.control), Number(element.value)));
            break;
        case 'text':
            element = document.createElement('section');
            break;
        case 'button':
            element = document.createElement('button');
            element.type = 'button';
            element.addEventListener('click', () => call('_tyvorel_a11y_press', Number(element.dataset.control)));
            break;
        default:
            element = document.createElement('div');
        }
        if (control.role !== 'heading') {
            // In the page's Tab order, which is the form's: a screen reader's Tab reaches them.
            // The canvas keeps Tab to itself, so a sighted pupil's Tab never leaves it for them.
            element.tabIndex = 0;
            followTab(element);
        }
        return element;
    }

    function fillOptions(select, control) {
        // The first choice is what the box shows with no command chosen: its prompt.
        if (select.options.length !== items.length + 1) {
            select.textContent = '';
            select.append(new Option('', '-1'));
            for (const [index, text] of items.entries())
                select.append(new Option(text, String(index)));
        }
        const prompt = control.chosen < 0 ? control.value : '';
        if (select.options[0].text !== prompt)
            select.options[0].text = prompt;
        if (select.value !== String(control.chosen))
            select.value = String(control.chosen);
    }

    function setLines(section, text) {
        if (section.dataset.text === text)
            return;
        section.dataset.text = text;
        section.textContent = '';
        for (const line of text.split('\n')) {
            const paragraph = document.createElement('p');
            paragraph.textContent = line;
            section.append(paragraph);
        }
    }

    function update(element, control, screen) {
        if (control.id !== undefined)
            element.dataset.control = String(control.id);
        place(element, control.place, screen);
        switch (control.role) {
        case 'heading':
            if (element.textContent !== control.name)
                element.textContent = control.name;
            return;
        case 'field':
            if (element.value !== control.value)
                element.value = control.value;
            break;
        case 'answer':
            fillOptions(element, control);
            break;
        case 'text':
            setLines(element, control.value);
            break;
        case 'button':
            if (element.textContent !== control.name)
                element.textContent = control.name;
            break;
        }
        setAttribute(element, 'aria-label', control.role === 'button' ? '' : control.name);
        setAttribute(element, 'aria-description', control.description);
    }

    function syncDialog(dialog, screen) {
        let element = elements.get('dialog');
        if (!dialog) {
            if (element) {
                const hadFocus = inLayer(document.activeElement) && element.contains(document.activeElement);
                element.remove();
                elements.delete('dialog');
                return hadFocus;
            }
            return false;
        }
        if (!element) {
            element = document.createElement('div');
            element.setAttribute('role', 'alertdialog');
            element.setAttribute('aria-modal', 'true');
            const text = document.createElement('p');
            text.id = 'tyvorel-dialog-text';
            element.setAttribute('aria-describedby', text.id);
            element.append(text);
            element.addEventListener('keydown', (event) => {
                // Escape closes a box as its button does.
                if (event.key === 'Escape') {
                    const button = element.querySelector('button');
                    if (button)
                        button.click();
                }
            });
            elements.set('dialog', element);
            layer.append(element);
        }
        place(element, dialog.place, screen);
        setAttribute(element, 'aria-label', dialog.name);
        element.querySelector('p').textContent = dialog.value;
        const buttons = [...element.querySelectorAll('button')];
        dialog.buttons.forEach((control, index) => {
            let button = buttons[index];
            if (!button) {
                button = makeElement(control);
                element.append(button);
            }
            update(button, control, screen);
        });
        return false;
    }

    function sync(json) {
        if (!layer)
            create();
        const shown = JSON.parse(json);
        const screen = shown.screen || [0, 0];
        const wasInLayer = inLayer(document.activeElement);
        if (shown.items)
            items = shown.items;
        let focused = null;
        let previous = live;
        for (const control of shown.controls || []) {
            const key = control.role === 'heading' ? `heading:${control.name}` : control.key;
            let element = elements.get(key);
            if (!element) {
                element = makeElement(control);
                elements.set(key, element);
            }
            // In the form's Tab order, which a screen reader's reading follows.
            if (previous.nextSibling !== element)
                previous.after(element);
            previous = element;
            update(element, control, screen);
            if (control.focused)
                focused = element;
        }
        const dialogClosed = syncDialog(shown.dialog, screen);
        if (shown.dialog) {
            const button = elements.get('dialog').querySelector('button');
            if (wasInLayer && button && document.activeElement !== button)
                button.focus();
        } else if (focused && (wasInLayer || dialogClosed) && document.activeElement !== focused) {
            // The form's focus moved: where a screen reader works in the layer, it moves too.
            focused.focus();
        }
        if (shown.saidCount !== undefined && shown.saidCount !== saidCount) {
            saidCount = shown.saidCount;
            // Emptied first, so that the same words said again are announced again.
            live.textContent = '';
            setTimeout(() => {
                live.textContent = shown.said;
            }, 50);
        }
    }

    window.tyvorelA11y = {
        attach(programModule) {
            module = programModule;
            if (!layer)
                create();
        },
        sync,
    };
})();
