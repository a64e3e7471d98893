// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrillColors.h"

#include <QColor>
#include <QString>

#include <string_view>

// The engine speaks standard C++; these bring its texts and colours to Qt.

inline QString ToQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

inline QColor ToQColor(TColor color)
{
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}
