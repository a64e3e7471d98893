// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ProgramSystem.h"

#include <cstdio>
#include <functional>

// The exit status of a program stopped by an error: 1 means that --check found problems in
// the files, 0 that all went well.
inline constexpr int ExitFailed = 2;

// Runs part, a part of the program that gives the exit status. An exception that leaves it is
// told in one line on errors, "tyvorel: <what failed>: <the error>", in the user's language, and
// gives ExitFailed instead of ending the program with "terminate called". Writing that line
// allocates nothing, so it also gets out when memory has run out.
int RunReportingFailure(const char *englishWhatFailed, const char *czechWhatFailed, TLanguage language,
                        const std::function<int()> &part, std::FILE *errors = stderr) noexcept;
