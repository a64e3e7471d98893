// SPDX-License-Identifier: GPL-3.0-or-later
#include "Drill.h"

#include "DrillColors.h"
#include "IDrillView.h"
#include "RandomSource.h"

#include <initializer_list>
#include <string>

namespace {

// Deals the conversion pairs to the rows in random order, grades the chosen commands and writes a
// report. Assignment links the two halves: dealing fills it, checking compares answers with it and
// looks up the right commands through it. CheckDone gates a new deal on an earlier check.
// Exceptions from the view are not caught, so step order decides what a failure leaves behind.
std::u16string Decimal(int value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// Appending in place: GCC 12 warns falsely (-Wrestrict) about literal + std::u16string.
std::u16string Joined(std::initializer_list<std::u16string_view> parts)
{
    std::u16string text;
    for (std::u16string_view part : parts)
        text += part;
    return text;
}

std::u16string_view VerdictEnding(int percent)
{
    if (percent < 70)
        return u"% shodu se správnými odpověďmi. Nevyhovující výsledky.";
    if (percent < 80)
        return u"% shodu se správnými odpověďmi. Velmi špatné výsledky.";
    if (percent < 95)
        return u"% shodu se správnými odpověďmi. Ještě slabé výsledky.";
    return u"% shodu se správnými odpověďmi. Vyhovující výsledky.";
}

} // namespace

void TDrill::GenerateAssignment()
{
    m_view.ClearReport();
    // Nothing of the state may change before the help text has loaded.
    m_view.LoadReportFromFile(m_helpFileName);

    Assignment.fill(-1);
    // The row advances only when its candidate is new, so a repeated draw just tries again and no
    // pair is dealt twice.
    for (int row = 0; row < RowCount;) {
        // Every attempt takes exactly one draw, also the rejected ones.
        const auto candidate = static_cast<std::int32_t>(m_random.NextRandom(RowCount));
        bool found = false;
        for (int earlier = 0; earlier < row; ++earlier)
            if (Assignment[earlier] == candidate)
                found = true;
        if (!found)
            Assignment[row++] = candidate;
    }

    for (int row = 1; row <= RowCount; ++row) {
        const TConversionPair &pair = ConversionPairs[Assignment[row - 1]];
        m_view.SetRowTexts(row, pair.InputType, pair.OutputType);
    }
    for (int row = 1; row <= RowCount; ++row)
        m_view.ResetAnswer(row);
}

void TDrill::CheckAnswers()
{
    std::int32_t rightAnswers = 0;
    for (int row = 1; row <= RowCount; ++row) {
        // An unanswered row gives -1, which matches no pair and so counts as wrong.
        if (m_view.GetAnswerIndex(row) == Assignment[row - 1]) {
            m_view.SetAnswerColor(row, clRight);
            ++rightAnswers;
        } else {
            m_view.SetAnswerColor(row, clWrong);
        }
    }

    m_view.SetReportText(u"SPRÁVNÉ ODPOVĚDI:");
    m_view.AddReportLine(u" ");
    m_view.AddReportLine(u" ");
    for (int row = 1; row <= RowCount; ++row) {
        const std::u16string command = m_view.GetCommandText(Assignment[row - 1]);
        m_view.AddReportLine(Joined({u"\t", Decimal(row), u"\t", command}));
    }

    // Integer division rounds down: 21 right gives 2100 / 22 = 95, still the best verdict, while
    // 20 gives 90 and falls below it.
    Score = rightAnswers * 100 / RowCount;
    m_view.AddReportLine(u" ");
    m_view.AddReportLine(Joined({u"Vaše volba vykazuje ", Decimal(Score), VerdictEnding(Score)}));
}

void TDrill::CheckRequest()
{
    CheckDone = 1;
    CheckAnswers();
}

void TDrill::NewTestRequest()
{
    m_random.ReseedFromClock();
    if (CheckDone == 1)
        GenerateAssignment();
    else
        m_view.ShowNotice(NoCheckNotice);
    // Cleared only after the deal: if the help file fails to load there, CheckDone stays 1 and the
    // request can be repeated.
    CheckDone = 0;
    m_view.LoadReportFromFile(m_helpFileName);
}
