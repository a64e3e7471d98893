// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// Bare names, looked up in the current directory at the moment of loading.
inline constexpr std::u16string_view HelpFileName = u"TyvorelNapoveda.txt";
inline constexpr std::u16string_view CommandListFileName = u"TyvorObsahCombo.txt";
inline constexpr std::u16string_view InstructionsFileName = u"StPoleInstr.txt";
