// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "OpenError.h"
#include "SystemFile.h"
#include "TextDecoding.h"

#include <QString>
#include <QStringList>

#include <new>

// The limits of a data file: whatever stays within them is shown, checked and dealt within a
// second or two and under a hundred megabytes, and a file that breaks one is refused with an open
// error that names the limit. The shipped files are a few kilobytes and forty lines, a help text
// a teacher writes some hundred kilobytes. The cost lies in Qt: every load of the report area
// lays its whole text out anew, and opening an answer list measures every item.

// The most bytes a data file may hold: some 2,000 pages of text.
inline constexpr qint64 MaxDataFileSize = 4 * 1024 * 1024;

// The longest line, in characters (code points, as a teacher counts them and as the refusal says;
// one beyond the Basic Multilingual Plane, an emoji, is two UTF-16 units): some twenty pages typed
// without a break. A line is laid out and measured as one piece, at a cost that grows faster than
// its length (a line of 64 MB held the window for minutes).
inline constexpr qsizetype MaxLineLength = 64 * 1024;

// The most lines: every line is a block of the report area or an item of the answer lists.
inline constexpr qsizetype MaxLineCount = 50'000;

// The longest command, in UTF-16 units: what an answer box's edit field holds (QLineEdit's
// maximum length). A longer item would be cut when picked, and no longer match its own line.
inline constexpr qsizetype MaxCommandLength = 32'767;

// Reads the whole file under a shared lock and decodes it in composed form (DecodeComposed);
// throws EFOpenError when the file cannot be opened, locked or read, is no regular file or FIFO
// (a device, a socket), holds
// more than sizeLimit bytes, a line longer than MaxLineLength or more than MaxLineCount lines
// (counted up to the first NUL, by the item-list rule), or when memory runs out while it is
// loaded. A FIFO is read to its end; a writer that sends nothing for a few seconds fails it.
QString ReadTextFile(const QString &fileName, qint64 sizeLimit = MaxDataFileSize);

// Throws the open error for fileName when its decoded text has a line longer than MaxLineLength
// or more than MaxLineCount lines, counted up to the first NUL by the item-list rule.
void RequireLineLimits(const QString &fileName, QStringView text);

// Throws the open error for fileName when one of its lines is longer than MaxCommandLength.
void RequireCommandLengths(const QString &fileName, const QStringList &lines);

// The file's lines by the item-list rule (SplitLines), for an answer box's list; each must fit
// the box (RequireCommandLengths).
QStringList ReadLinesFile(const QString &fileName);

// The file's text by the memo rule (NormaliseLineBreaks): line breaks CR LF, cut at the first NUL.
QString ReadMemoText(const QString &fileName);

// Runs step, a use of what a load of fileName gave; running out of memory in it is reported
// as the open error that names the file, like running out while reading, instead of a bare
// "std::bad_alloc". What the step had allocated is freed before the message is built.
template <typename Step>
auto ReportingOutOfMemory(const QString &fileName, Step &&step)
{
    try {
        return step();
    } catch (const std::bad_alloc &) {
        ThrowOpenError(fileName, OutOfMemoryReason());
    }
}
