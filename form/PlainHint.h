// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A hint (tooltip) text that shows exactly the given text. Qt guesses rich text in hints and
// offers no plain-text setting for them, so a text it would take for rich text is escaped and
// kept in one preformatted paragraph; any other text is returned unchanged.
QString PlainHint(const QString &text);
