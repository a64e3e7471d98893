// SPDX-License-Identifier: GPL-3.0-or-later
// The ANSI code page on Windows: the one the system is set to (Windows-1250 on a Czech system).
#include "AnsiCodePage.h"

#include <windows.h>

#include <climits>
#include <new>

QString AnsiCodePageName()
{
    return QStringLiteral("Windows-%1").arg(::GetACP());
}

QString DecodeAnsiCodePage(QByteArrayView bytes)
{
    // Without MB_ERR_INVALID_CHARS the conversion never fails: a byte the code page leaves
    // undefined becomes the character the system maps it to. A data file is far below the
    // 2 GiB one call can take (ReadFileBytes bounds its size).
    if (bytes.size() > INT_MAX)
        throw std::bad_alloc();
    if (bytes.isEmpty())
        return {};
    const int length = int(bytes.size());
    // One UTF-16 unit per byte at most, whether the code page has one byte per character or two.
    QString text(length, Qt::Uninitialized);
    const int written =
        ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, reinterpret_cast<wchar_t *>(text.data()), length);
    text.truncate(written);
    return text;
}
