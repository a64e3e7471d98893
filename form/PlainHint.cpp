// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlainHint.h"

#include <QTextDocument>

QString PlainHint(const QString &text)
{
    // The same guess the hint's label makes; what it would show as it stands needs nothing.
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}
