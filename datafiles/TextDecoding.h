// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

// How a file's bytes are read: by its byte-order mark; without one as UTF-8 when the bytes are
// well-formed UTF-8 and hold at least one byte of 0x80 or more (what today's editors save),
// and in the system's ANSI code page otherwise (AnsiCodePage.h: Windows-1250 on a Czech
// Windows, and where the system has none). Pure ASCII reads the same either way, and Czech
// Windows-1250 text is practically never well-formed UTF-8.
enum class TextEncoding { Utf8WithMark, Utf16LittleEndian, Utf16BigEndian, Utf8WithoutMark, AnsiCodePage };

// Decodes the bytes in the encoding they are read in, as above. Each ill-formed sequence
// becomes one U+FFFD (a maximal subpart of bad UTF-8, a surrogate without its partner, an odd
// last byte of UTF-16) and the rest is decoded as it stands.
QString DecodeText(QByteArrayView bytes);
// The same, telling which encoding it read the bytes in.
QString DecodeText(QByteArrayView bytes, TextEncoding &encodingUsed);

// The text of a data file as the drill shows and compares it: decoded as above, then in Unicode's
// composed form (NFC). An editor or a copy from a PDF may save "ó" as "o" and a combining accent;
// a student types the one character, and the answer box compares characters, not looks.
QString DecodeComposed(QByteArrayView bytes, TextEncoding &encodingUsed);
QString DecodeComposed(QByteArrayView bytes);

// The UTF-16 units of bytes in the byte order given, count = bytes.size() / 2 of them.
void CopyUtf16Units(QByteArrayView bytes, bool bigEndian, char16_t *units);

// Calls found(index) for every surrogate among the units that is not half of a pair: what a
// decoder shows as U+FFFD.
template <typename Found>
void ForEachLoneSurrogate(const char16_t *units, qsizetype size, Found &&found)
{
    for (qsizetype i = 0; i < size; ++i) {
        if (QChar::isHighSurrogate(units[i]) && i + 1 < size && QChar::isLowSurrogate(units[i + 1]))
            ++i;
        else if (QChar::isSurrogate(units[i]))
            found(i);
    }
}

// Both line rules drop every U+FEFF at the start of a line: it is a byte-order mark, not text.
// `cat a.txt b.txt` of two files saved with marks leaves b's mark at the start of a line,
// where it would stand invisibly in front of the command, and no student could type it.

// The item-list rule (LineWalk.h): CR LF, LF and CR each end a line; LF CR ends a line and an
// empty line; a final break adds no line; the first NUL ends the text.
QStringList SplitLines(QStringView text);

// The memo rule: the text is cut at the first NUL, then every CR LF, lone CR and lone LF becomes
// CR LF; the same lines as the item-list rule's, and a final break kept.
QString NormaliseLineBreaks(QStringView text);
