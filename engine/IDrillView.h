// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrillColors.h"

#include <string>
#include <string_view>

// Everything the drill does to the window goes through here. Rows count from 1,
// pairs and list items from 0. Failures are exceptions that pass straight through.
class IDrillView
{
public:
    virtual ~IDrillView() = default;

    virtual void SetRowTexts(int row, std::u16string_view inputText, std::u16string_view outputText) = 0;
    // "Zadejte příkaz" with no item chosen, then clPrompt.
    virtual void ResetAnswer(int row) = 0;
    // The chosen item's index, -1 for none.
    virtual int GetAnswerIndex(int row) = 0;
    virtual void SetAnswerColor(int row, TColor color) = 0;
    // Item pairIndex of the command list as the first answer box holds it; empty when missing.
    virtual std::u16string GetCommandText(int pairIndex) = 0;
    virtual void ClearReport() = 0;
    virtual void SetReportText(std::u16string_view text) = 0;
    virtual void AddReportLine(std::u16string_view text) = 0;
    // Throws when the file cannot be opened; the report then keeps what it held.
    virtual void LoadReportFromFile(std::u16string_view fileName) = 0;
    // Modal: returns once the student has closed the box.
    virtual void ShowNotice(std::u16string_view text) = 0;
};
