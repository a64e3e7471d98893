// SPDX-License-Identifier: GPL-3.0-or-later
#include "Memo.h"

#include <QTextDocument>

// Both conversions walk the text once: QString::replace moves the whole tail for every
// thousand matches, which takes seconds on a help file of a million lines.

QString TMemo::Text() const
{
    const QString raw = document()->toRawText();
    QString text;
    text.reserve(raw.size() + raw.size() / 16);
    for (const QChar character : raw) {
        if (character == QChar::ParagraphSeparator)
            text += u"\r\n";
        else
            text += character;
    }
    return text;
}

void TMemo::SetText(const QString &text)
{
    QString paragraphs;
    paragraphs.reserve(text.size());
    for (qsizetype position = 0; position < text.size(); ++position) {
        if (text[position] == u'\r' && position + 1 < text.size() && text[position + 1] == u'\n')
            continue;
        paragraphs += text[position];
    }
    setPlainText(paragraphs);
}
