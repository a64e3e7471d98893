// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArrayView>
#include <QString>

// The system's ANSI code page, the encoding of a data file without a byte-order mark.
// One implementation per platform; where the system has none, Windows-1250 stands in.

// Its name as a teacher knows it, for example "Windows-1250".
QString AnsiCodePageName();

// The bytes decoded by the system's conversion for that code page, which never fails.
QString DecodeAnsiCodePage(QByteArrayView bytes);
