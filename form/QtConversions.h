// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrillColors.h"
#include "QtText.h"

#include <QColor>

// The engine speaks standard C++; these bring its texts (QtText.h) and colours to Qt.

inline QColor ToQColor(TColor color)
{
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}
