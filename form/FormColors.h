// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrillColors.h"

// $00BBGGRR: the instructions area's very light cyan.
inline constexpr TColor clNote = 0x00FFFFE1;
