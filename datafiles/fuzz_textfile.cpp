// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary file contents through decoding and both line rules and checks what must
// hold for any input. Built only with -DTYVOREL_FUZZ=ON and Clang.
#include "TextDecoding.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool StartsWith(const uint8_t *data, size_t size, const char *mark, size_t markSize)
{
    return size >= markSize && std::equal(data, data + markSize, reinterpret_cast<const uint8_t *>(mark));
}

// Every surrogate in its pair: whatever the file held, the text stands for characters only.
bool IsWellFormed(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return false;
    }
    return true;
}

// A second decoding of UTF-8 by the Unicode standard's substitution rule, written from the
// definition and with Qt deciding what is well-formed, so that it shares no table with ours:
// at each byte, the longest run that some well-formed sequence begins with is either one
// character, or a maximal subpart of an ill-formed one and becomes one U+FFFD.
bool IsOneCharacter(QByteArrayView bytes)
{
    const auto isLead = [](char byte) { return (uchar(byte) & 0xC0) != 0x80; };
    return bytes.isValidUtf8() && std::count_if(bytes.begin(), bytes.end(), isLead) == 1;
}

// A continuation byte at each end of every range the second byte may have to lie in.
constexpr std::array<char, 6> RangeEnds{'\x80', '\x8F', '\x90', '\x9F', '\xA0', '\xBF'};

// Whether some well-formed sequence begins with these bytes (at most four): this or one of
// its completions by RangeEnds is one character. Answers for one and two bytes are kept, so
// that each input byte costs a bounded number of small checks whatever came before it.
bool BeginsACharacter(QByteArrayView prefix)
{
    static std::array<signed char, 256> oneByte{};
    static std::vector<signed char> twoBytes(256 * 256);
    signed char *known = nullptr;
    if (prefix.size() == 1)
        known = &oneByte[uchar(prefix[0])];
    else if (prefix.size() == 2)
        known = &twoBytes[uchar(prefix[0]) * 256 + uchar(prefix[1])];
    if (known && *known != 0)
        return *known > 0;

    std::array<char, 4> candidate{};
    std::copy(prefix.begin(), prefix.end(), candidate.begin());
    bool begins = false;
    int completions = 1; // RangeEnds.size() to the power of extra
    for (qsizetype extra = 0; !begins && prefix.size() + extra <= 4; ++extra, completions *= int(RangeEnds.size())) {
        for (int completion = 0; !begins && completion < completions; ++completion) {
            int digits = completion;
            for (qsizetype k = 0; k < extra; ++k, digits /= int(RangeEnds.size()))
                candidate[std::size_t(prefix.size() + k)] = RangeEnds[std::size_t(digits) % RangeEnds.size()];
            begins = IsOneCharacter(QByteArrayView(candidate.data(), prefix.size() + extra));
        }
    }
    if (known)
        *known = begins ? 1 : -1;
    return begins;
}

QString DecodeUtf8ByDefinition(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    qsizetype position = 0;
    while (position < bytes.size()) {
        if (uchar(bytes[position]) < 0x80) {
            text += QChar(uchar(bytes[position++]));
            continue;
        }
        qsizetype length = 0;
        while (position + length < bytes.size() && length < 4 && BeginsACharacter(bytes.sliced(position, length + 1)))
            ++length;
        if (length > 0 && IsOneCharacter(bytes.sliced(position, length))) {
            // Not fromUtf8, which drops a U+FEFF at the start of what it is given.
            text += QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)
                        .decode(bytes.sliced(position, length));
            position += length;
        } else {
            text += QChar::ReplacementCharacter;
            position += std::max<qsizetype>(length, 1);
        }
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TextEncoding encoding{};
    const QString text = DecodeText(QByteArrayView(data, qsizetype(size)), encoding);

    if (StartsWith(data, size, "\xEF\xBB\xBF", 3)) {
        // Qt's decoder is the witness of validity: valid input decodes the same in both, and
        // invalid input as the standard's rule does. Bad bytes never swallow good ones, so the
        // text encodes back to the very bytes whenever it holds no U+FFFD, and decodes to itself.
        const QByteArrayView body(data + 3, qsizetype(size - 3));
        QStringDecoder witness(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const QString witnessText = witness.decode(body);
        if (witness.hasError())
            Require(text == DecodeUtf8ByDefinition(body));
        else
            Require(text == witnessText);
        Require(text.size() <= body.size());
        if (!text.contains(QChar::ReplacementCharacter))
            Require(text.toUtf8() == body);
        Require(DecodeText(QByteArray("\xEF\xBB\xBF") + text.toUtf8()) == text);
    } else if (StartsWith(data, size, "\xFF\xFE", 2) || StartsWith(data, size, "\xFE\xFF", 2)) {
        Require(text.size() == qsizetype((size - 1) / 2)); // one unit per pair of bytes, and one for an odd byte
    } else {
        // Without a mark: UTF-8 exactly when Qt finds the bytes well-formed and not all ASCII,
        // and then the very characters Qt reads; the code page otherwise.
        const QByteArrayView bytes(data, qsizetype(size));
        const bool beyondAscii = std::any_of(data, data + size, [](uint8_t byte) { return byte >= 0x80; });
        if (beyondAscii && bytes.isValidUtf8()) {
            QStringDecoder witness(QStringDecoder::Utf8,
                                   QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
            Require(text == witness.decode(bytes));
            Require(text.toUtf8() == bytes);
            Require(encoding == TextEncoding::Utf8WithoutMark);
        } else {
            Require(text.size() == qsizetype(size)); // one character per byte in the code page
            Require(encoding == TextEncoding::AnsiCodePage);
        }
    }
    Require(IsWellFormed(text));

    const QStringList lines = SplitLines(text);
    for (const QString &line : lines)
        Require(!line.contains(u'\r') && !line.contains(u'\n') && !line.contains(u'\0'));

    const QString memo = NormaliseLineBreaks(text);
    Require(!memo.contains(u'\0'));
    for (qsizetype position = 0; position < memo.size(); ++position) {
        if (memo[position] == u'\r')
            Require(position + 1 < memo.size() && memo[position + 1] == u'\n');
        if (memo[position] == u'\n')
            Require(position > 0 && memo[position - 1] == u'\r');
    }

    // Both rules cut the text at the same breaks, so the memo's text splits into the same items,
    // and joining them again gives the memo back.
    Require(SplitLines(memo) == lines);
    QString joined = lines.join(u"\r\n");
    if (memo.endsWith(u"\r\n"))
        joined += u"\r\n";
    Require(joined == memo);
    return 0;
}
