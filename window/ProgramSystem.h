// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

// What the program's start needs of the operating system. One implementation per platform
// (ProgramSystemPosix.cpp, ProgramSystemWindows.cpp).

// The clock the random source is reseeded from: a fast-running counter, of which the
// random source keeps the lower 32 bits.
std::uint64_t ReseedClock();

// Makes the standard output reach the console the program was started from, for --help and
// --version. Windows starts a windowed program without one.
void ConnectConsoleOutput();
