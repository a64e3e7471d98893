// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextDecoding.h"

#include <QStringDecoder>
#include <QtEndian>

#include <stdexcept>

namespace {

QString DecodeUtf8Strictly(QByteArrayView bytes)
{
    // ConvertInitialBom keeps a second mark as text: only the one already skipped is a mark.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return {};
    return text;
}

QString DecodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    // Code units are taken as they are, unpaired surrogates included; an odd last byte is dropped.
    const qsizetype unitCount = bytes.size() / 2;
    QString text(unitCount, Qt::Uninitialized);
    if (bigEndian)
        qFromBigEndian<quint16>(bytes.data(), unitCount, text.data());
    else
        qFromLittleEndian<quint16>(bytes.data(), unitCount, text.data());
    return text;
}

QString DecodeAnsi(QByteArrayView bytes)
{
    // Linux has no ANSI code page. Windows-1250 stands in for it because the Czech texts
    // of this drill were written on systems that use it; ICU's table maps the bytes that
    // the code page leaves undefined to the code point of the same value.
    QStringDecoder decoder("windows-1250", QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        throw std::runtime_error("This Qt build has no Windows-1250 converter (Qt without ICU).");
    return decoder.decode(bytes);
}

} // namespace

QString DecodeText(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return DecodeUtf8Strictly(bytes.sliced(3));
    if (bytes.startsWith("\xFF\xFE"))
        return DecodeUtf16(bytes.sliced(2), false);
    if (bytes.startsWith("\xFE\xFF"))
        return DecodeUtf16(bytes.sliced(2), true);
    return DecodeAnsi(bytes);
}

QStringList SplitLines(QStringView text)
{
    QStringList lines;
    const qsizetype end = text.size();
    qsizetype position = 0;
    while (position < end && text[position] != u'\0') {
        const qsizetype lineStart = position;
        while (position < end && text[position] != u'\r' && text[position] != u'\n'
               && text[position] != u'\0')
            ++position;
        lines.append(text.sliced(lineStart, position - lineStart).toString());
        if (position < end && text[position] == u'\r')
            ++position;
        if (position < end && text[position] == u'\n')
            ++position;
    }
    return lines;
}

QString NormaliseLineBreaks(QStringView text)
{
    const qsizetype nul = text.indexOf(u'\0');
    if (nul >= 0)
        text = text.first(nul);

    QString result;
    result.reserve(text.size() + text.size() / 16);
    for (qsizetype position = 0; position < text.size(); ++position) {
        const QChar character = text[position];
        if (character == u'\r') {
            if (position + 1 < text.size() && text[position + 1] == u'\n')
                ++position;
            result += u"\r\n";
        } else if (character == u'\n') {
            result += u"\r\n";
        } else {
            result += character;
        }
    }
    return result;
}
