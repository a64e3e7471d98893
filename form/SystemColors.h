// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrillColors.h"

// The system colours the window was drawn for ($00BBGGRR), in the pairs a desktop pairs
// them: every background with the text colour that is read on it.
inline constexpr TColor clBtnFace = 0x00F0F0F0; // window, frames, buttons
inline constexpr TColor clBtnText = 0x00000000;
inline constexpr TColor clWindow = 0x00FFFFFF; // edit fields, answer boxes, memos
inline constexpr TColor clWindowText = 0x00000000;
// Selected text and the selected item of an open list. A shade darker than the desktop's
// usual blue: lists paint their highlight a little lighter, and white on that usual blue
// reads at 3.7:1 there.
inline constexpr TColor clHighlight = 0x009E5A00;
inline constexpr TColor clHighlightText = 0x00FFFFFF;
inline constexpr TColor clInfoBk = 0x00E1FFFF; // hints
inline constexpr TColor clInfoText = 0x00000000;
inline constexpr TColor clGrayText = 0x006D6D6D; // disabled and placeholder text
