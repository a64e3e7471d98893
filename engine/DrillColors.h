// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Colours are laid out as $00BBGGRR: red in the lowest byte, blue in the third.
using TColor = std::uint32_t;

inline constexpr TColor clPrompt = 0x00C8FFFF; // pale yellow: waiting for an answer
inline constexpr TColor clRight = 0x00C8FFC8;  // pale green
inline constexpr TColor clWrong = 0x00C8C8FF;  // pale red

constexpr int RedOf(TColor color)
{
    return color & 0xFF;
}
constexpr int GreenOf(TColor color)
{
    return (color >> 8) & 0xFF;
}
constexpr int BlueOf(TColor color)
{
    return (color >> 16) & 0xFF;
}
