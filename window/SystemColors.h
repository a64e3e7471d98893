// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrillColors.h"

// The system colours the window was drawn for ($00BBGGRR), in the pairs a desktop pairs
// them: every background with the text colour that is read on it.
inline constexpr TColor clBtnFace = 0x00F0F0F0; // window, frames, buttons
inline constexpr TColor clBtnText = 0x00000000;
inline constexpr TColor clWindow = 0x00FFFFFF; // edit fields, answer boxes, memos
inline constexpr TColor clWindowText = 0x00000000;
inline constexpr TColor clHighlight = 0x00D77800; // selected text
inline constexpr TColor clHighlightText = 0x00FFFFFF;
inline constexpr TColor clInfoBk = 0x00E1FFFF; // hints
inline constexpr TColor clInfoText = 0x00000000;
inline constexpr TColor clGrayText = 0x006D6D6D; // disabled and placeholder text
