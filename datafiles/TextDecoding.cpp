// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextDecoding.h"
#include "AnsiCodePage.h"
#include "LineWalk.h"

#include <QChar>
#include <QtEndian>

namespace {

constexpr char16_t ReplacementCharacter = u'\uFFFD';
constexpr char16_t ByteOrderMark = u'\uFEFF';

// The range the second byte of a sequence must lie in, by its lead byte; every later byte
// lies in 80..BF. These are the well-formed sequences of the Unicode standard (table 3-7),
// which shuts out overlong forms, encoded surrogates and anything beyond U+10FFFF.
struct Utf8Lead
{
    int continuationCount; // -1: the byte cannot begin a sequence
    uchar secondLow;
    uchar secondHigh;
};

Utf8Lead LeadOf(uchar byte)
{
    if (byte >= 0xC2 && byte <= 0xDF)
        return {1, 0x80, 0xBF};
    if (byte == 0xE0)
        return {2, 0xA0, 0xBF};
    if (byte == 0xED)
        return {2, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF)
        return {2, 0x80, 0xBF};
    if (byte == 0xF0)
        return {3, 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3)
        return {3, 0x80, 0xBF};
    if (byte == 0xF4)
        return {3, 0x80, 0x8F};
    return {-1, 0, 0};
}

QString DecodeUtf8(QByteArrayView bytes)
{
    // One bad byte costs one visible character, not the file: each maximal subpart of an
    // ill-formed sequence becomes one U+FFFD and decoding goes on after it, as the Unicode
    // standard recommends. Qt's own decoder gives one U+FFFD per byte of a cut-off sequence.
    const auto *const data = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype size = bytes.size();
    QString text(size, Qt::Uninitialized); // never more units than bytes
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    qsizetype position = 0;
    while (position < size) {
        const uchar lead = data[position];
        if (lead < 0x80) {
            *out++ = lead;
            ++position;
            continue;
        }
        const Utf8Lead rule = LeadOf(lead);
        if (rule.continuationCount < 0) {
            *out++ = ReplacementCharacter;
            ++position;
            continue;
        }
        char32_t codePoint = lead & (0x3F >> rule.continuationCount);
        qsizetype next = position + 1;
        for (int k = 0; k < rule.continuationCount; ++k, ++next) {
            const uchar low = k == 0 ? rule.secondLow : 0x80;
            const uchar high = k == 0 ? rule.secondHigh : 0xBF;
            if (next == size || data[next] < low || data[next] > high)
                break;
            codePoint = (codePoint << 6) | (data[next] & 0x3F);
        }
        if (next - position - 1 < rule.continuationCount) {
            // The lead and the continuation bytes that fitted; the byte that did not fit
            // starts the next sequence.
            *out++ = ReplacementCharacter;
            position = next;
            continue;
        }
        if (QChar::requiresSurrogates(codePoint)) {
            *out++ = QChar::highSurrogate(codePoint);
            *out++ = QChar::lowSurrogate(codePoint);
        } else {
            *out++ = char16_t(codePoint);
        }
        position = next;
    }
    text.truncate(out - reinterpret_cast<char16_t *>(text.data()));
    return text;
}

// Well-formed throughout, by the same table as the decoder, and not plain ASCII.
bool IsUtf8BeyondAscii(QByteArrayView bytes)
{
    const auto *const data = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype size = bytes.size();
    bool beyondAscii = false;
    qsizetype position = 0;
    while (position < size) {
        const uchar lead = data[position++];
        if (lead < 0x80)
            continue;
        beyondAscii = true;
        const Utf8Lead rule = LeadOf(lead);
        if (rule.continuationCount < 0 || size - position < rule.continuationCount)
            return false;
        if (data[position] < rule.secondLow || data[position] > rule.secondHigh)
            return false;
        for (int k = 1; k < rule.continuationCount; ++k)
            if (data[position + k] < 0x80 || data[position + k] > 0xBF)
                return false;
        position += rule.continuationCount;
    }
    return beyondAscii;
}

QString DecodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    // An odd last byte is half a unit, a copy cut short: it shows as U+FFFD, and so does a
    // surrogate without its partner, like any other ill-formed sequence.
    const qsizetype unitCount = bytes.size() / 2;
    const bool oddByte = bytes.size() % 2 != 0;
    QString text(unitCount + (oddByte ? 1 : 0), Qt::Uninitialized);
    char16_t *units = reinterpret_cast<char16_t *>(text.data());
    CopyUtf16Units(bytes, bigEndian, units);
    ForEachLoneSurrogate(units, unitCount, [units](qsizetype i) { units[i] = ReplacementCharacter; });
    if (oddByte)
        units[unitCount] = ReplacementCharacter;
    return text;
}

// A line without the byte-order marks at its start.
QStringView WithoutMarksInFront(QStringView line)
{
    qsizetype start = 0;
    while (start < line.size() && line[start] == ByteOrderMark)
        ++start;
    return line.sliced(start);
}

TextEncoding DetectEncoding(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return TextEncoding::Utf8WithMark;
    if (bytes.startsWith("\xFF\xFE"))
        return TextEncoding::Utf16LittleEndian;
    if (bytes.startsWith("\xFE\xFF"))
        return TextEncoding::Utf16BigEndian;
    return IsUtf8BeyondAscii(bytes) ? TextEncoding::Utf8WithoutMark : TextEncoding::AnsiCodePage;
}

} // namespace

QString DecodeText(QByteArrayView bytes)
{
    TextEncoding encodingUsed;
    return DecodeText(bytes, encodingUsed);
}

QString DecodeText(QByteArrayView bytes, TextEncoding &encodingUsed)
{
    encodingUsed = DetectEncoding(bytes);
    switch (encodingUsed) {
    case TextEncoding::Utf8WithMark:
        return DecodeUtf8(bytes.sliced(3));
    case TextEncoding::Utf16LittleEndian:
        return DecodeUtf16(bytes.sliced(2), false);
    case TextEncoding::Utf16BigEndian:
        return DecodeUtf16(bytes.sliced(2), true);
    case TextEncoding::Utf8WithoutMark:
        return DecodeUtf8(bytes);
    case TextEncoding::AnsiCodePage:
        break;
    }
    return DecodeAnsiCodePage(bytes);
}

void CopyUtf16Units(QByteArrayView bytes, bool bigEndian, char16_t *units)
{
    const qsizetype count = bytes.size() / 2;
    if (bigEndian)
        qFromBigEndian<quint16>(bytes.data(), count, units);
    else
        qFromLittleEndian<quint16>(bytes.data(), count, units);
}

QString DecodeComposed(QByteArrayView bytes, TextEncoding &encodingUsed)
{
    // Qt checks first whether the text is composed already, as nearly every file is.
    return DecodeText(bytes, encodingUsed).normalized(QString::NormalizationForm_C);
}

QString DecodeComposed(QByteArrayView bytes)
{
    TextEncoding encodingUsed;
    return DecodeComposed(bytes, encodingUsed);
}

QStringList SplitLines(QStringView text)
{
    QStringList lines;
    ForEachLine(text.utf16(), text.size(), [&](qsizetype start, qsizetype length) {
        lines.append(WithoutMarksInFront(text.sliced(start, length)).toString());
    });
    return lines;
}

QString NormaliseLineBreaks(QStringView text)
{
    QString result;
    result.reserve(text.size() + text.size() / 16);
    bool first = true;
    const qsizetype end = ForEachLine(text.utf16(), text.size(), [&](qsizetype start, qsizetype length) {
        if (!first)
            result += u"\r\n";
        first = false;
        result += WithoutMarksInFront(text.sliced(start, length));
    });
    // The last line's break is kept, even where a NUL follows it.
    if (end > 0 && (text[end - 1] == u'\r' || text[end - 1] == u'\n'))
        result += u"\r\n";
    return result;
}
