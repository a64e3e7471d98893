// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TextFile.h"

#include <QPlainTextEdit>

// A multi-line text area that a text file can be loaded into.
class TMemo : public QPlainTextEdit, public MemoTarget
{
public:
    using QPlainTextEdit::QPlainTextEdit;

    // Line breaks as CR LF, the text exactly as stored (no blanks for no-break spaces).
    QString Text() const override;
    void SetText(const QString &text) override;
};
