// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// Bare names, looked up in the current directory at the moment of loading. Plain C++,
// so that the window can hand the help file's name to the drill, which knows no Qt.
inline constexpr std::u16string_view HelpFileName = u"TyvorelNapoveda.txt";
inline constexpr std::u16string_view CommandListFileName = u"TyvorObsahCombo.txt";
inline constexpr std::u16string_view InstructionsFileName = u"StPoleInstr.txt";
