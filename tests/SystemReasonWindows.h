// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <qt_windows.h>

#include <iterator>

// The system's text for an error code as the error box must quote it: in the user's language,
// without trailing blanks, line breaks or periods.
inline QString SystemReason(DWORD code)
{
    wchar_t buffer[1024];
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                          buffer, DWORD(std::size(buffer)), nullptr);
    QString text = QString::fromWCharArray(buffer, qsizetype(length));
    while (!text.isEmpty() && (text.back().unicode() <= 32 || text.back() == u'.'))
        text.chop(1);
    return text;
}
