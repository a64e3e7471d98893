// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ProgramSystem.h"

#include <optional>
#include <string>

// What the command line asks for. The first of --help, --version and --check decides; without
// one the drill runs. Every argument is vetted before anything is done: an option the program
// does not know, a second folder, or a folder without --check refuses the whole command line.
// "--" ends the options, so that a folder may begin with "-". Qt's own options for the window
// ("-platform NAME", "-style NAME", "-reverse" and the like) are let through with their values.
enum class TCommandAction { Drill, Help, Version, Check, Refuse };

struct TCommandLine
{
    TCommandAction Action = TCommandAction::Drill;
    // The folder of --check: the argument's index, 0 for the current directory, and how many
    // characters of it come before the name ("--check=").
    int FolderIndex = 0;
    int FolderSkip = 0;
    // What a refusal says, one line.
    std::string Refusal;
};

TCommandLine ReadCommandLine(int argc, const char *const argv[]);

struct TCommandLineAnswer
{
    std::string Text;
    bool ProblemsFound = false;
};

// The answer to --help, --version or --check, on the standard output; none when the drill is to
// run or the command line is refused. --check reads the files of FOLDER, by default of the current
// directory, and changes to that folder to do so.
std::optional<TCommandLineAnswer> AnswerCommandLine(const TCommandLine &commandLine, int argc,
                                                    const char *const argv[]);
std::optional<TCommandLineAnswer> AnswerCommandLine(int argc, const char *const argv[]);

// Answers the command line in the terminal and gives the exit status: 0, 1 when --check found
// problems, 2 when the command line was refused or the answer could not be written (said in one
// line on the standard error).
int AnswerInTerminal(int argc, const char *const argv[]);
