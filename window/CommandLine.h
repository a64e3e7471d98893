// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

// The text that --help or --version asks for, the first of the two on the command line
// deciding; none when the drill is to run. Every other argument is ignored.
std::optional<std::string> InformationRequested(int argc, const char *const argv[]);
