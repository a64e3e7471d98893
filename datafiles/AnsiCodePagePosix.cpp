// SPDX-License-Identifier: GPL-3.0-or-later
// The ANSI code page on systems that have none.
#include "AnsiCodePage.h"

#include <QStringDecoder>

#include <stdexcept>

QString AnsiCodePageName()
{
    return QStringLiteral("Windows-1250");
}

QString DecodeAnsiCodePage(QByteArrayView bytes)
{
    // Linux has no ANSI code page. Windows-1250 stands in for it because the Czech texts
    // of this drill were written on systems that use it; ICU's table maps the bytes that
    // the code page leaves undefined to the code point of the same value.
    QStringDecoder decoder("windows-1250", QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        throw std::runtime_error("This Qt build has no Windows-1250 converter (Qt without ICU).");
    return decoder.decode(bytes);
}
