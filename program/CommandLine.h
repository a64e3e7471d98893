// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ProgramSystem.h"

#include <optional>
#include <string>

struct TCommandLineAnswer
{
    std::string Text;
    bool ProblemsFound = false;
};

// The answer to --help, --version or --check [FOLDER], the first of them on the command line
// deciding; none when the drill is to run. Every other argument is ignored. --check reads the
// files of FOLDER, by default of the current directory, and changes to that folder to do so.
std::optional<TCommandLineAnswer> AnswerCommandLine(int argc, const char *const argv[]);

// The index of the argument that decides the answer (--help, --version or --check), 0 for none.
int CommandLineOption(int argc, const char *const argv[]);
