// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

// Rows on the window, pairs in the catalogue and answer boxes: always the same number.
inline constexpr int RowCount = 22;

struct TConversionPair
{
    std::u16string_view InputType;
    std::u16string_view OutputType;
};

// Item p of the command list converts ConversionPairs[p]: the index is the right answer.
extern const std::array<TConversionPair, RowCount> ConversionPairs;
