// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start on POSIX systems.
#include "ProgramSystem.h"

#include "RandomSource.h"

std::uint64_t ReseedClock()
{
    return RandomSource::SteadyClockNanoseconds();
}

void ConnectConsoleOutput()
{
    // The standard output is the terminal's, or wherever the caller sent it.
}
