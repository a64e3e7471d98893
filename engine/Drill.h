// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ConversionCatalogue.h"

#include <array>
#include <cstdint>
#include <string_view>

class IDrillView;
class RandomSource;

inline constexpr std::u16string_view PromptText = u"Zadejte příkaz";
inline constexpr std::u16string_view NoCheckNotice = u"Nebyl proveden test";

// The drill state and the three requests of a test's life. The program makes one
// for its whole run; the random source is shared with the window, so it lives outside.
class TDrill
{
public:
    // The help file is the report area's text whenever no check report stands there; its
    // name must stay valid while the drill lives.
    TDrill(RandomSource &random, IDrillView &view, std::u16string_view helpFileName)
        : m_random(random),
          m_view(view),
          m_helpFileName(helpFileName)
    {
    }

    // Deals the pairs to the rows in a new order. Fails, changing nothing but the
    // emptied report, when the help file cannot be read.
    void GenerateAssignment();
    // Colours every answer box, writes the 27-line report and sets Score.
    void CheckAnswers();

    // The start request is two steps of the window's construction: CheckDone := 0 first,
    // GenerateAssignment() last.
    void CheckRequest();
    void NewTestRequest();

    // Assignment[r - 1] is the pair that row r shows: a permutation of 0..21 after
    // every completed deal, all 0 before the first.
    std::array<std::int32_t, RowCount> Assignment{};
    // 1 when a check has run on the current test since it was dealt.
    std::int32_t CheckDone = 0;
    // The percentage of the last check.
    std::int32_t Score = 0;

private:
    RandomSource &m_random;
    IDrillView &m_view;
    std::u16string_view m_helpFileName;
};
