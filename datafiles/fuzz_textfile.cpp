// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary file contents through decoding and both line rules and checks what must
// hold for any input. Built only with -DTYVOREL_FUZZ=ON and Clang.
#include "TextDecoding.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstddef>
#include <cstdint>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = DecodeText(QByteArrayView(data, qsizetype(size)));

    if (StartsWith(data, size, "\xEF\xBB\xBF", 3)) {
        // Qt's decoder is the witness of validity: valid input decodes the same in both, and
        // invalid input leaves a U+FFFD. Bad bytes never swallow good ones, so the text
        // encodes back to the very bytes whenever it holds no U+FFFD, and decodes to itself.
        const QByteArrayView body(data + 3, qsizetype(size - 3));
        QStringDecoder witness(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless
                                                         | QStringDecoder::Flag::ConvertInitialBom);
        const QString witnessText = witness.decode(body);
        if (witness.hasError())
            Require(text.contains(QChar::ReplacementCharacter));
        else
            Require(text == witnessText);
        Require(text.size() <= body.size());
        if (!text.contains(QChar::ReplacementCharacter))
            Require(text.toUtf8() == body);
        Require(DecodeText(QByteArray("\xEF\xBB\xBF") + text.toUtf8()) == text);
    } else if (StartsWith(data, size, "\xFF\xFE", 2) || StartsWith(data, size, "\xFE\xFF", 2)) {
        Require(text.size() == qsizetype((size - 2) / 2));   // one unit per pair of bytes, the odd one dropped
    } else {
        Require(text.size() == qsizetype(size));   // one character per byte in the code page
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
