// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start on Windows.
#include "ProgramSystem.h"

#include <windows.h>

#include <cstdio>

std::uint64_t ReseedClock()
{
    LARGE_INTEGER counter{};
    if (::QueryPerformanceCounter(&counter))
        return std::uint64_t(counter.QuadPart);
    return ::GetTickCount();
}

void ConnectConsoleOutput()
{
    // A windowed program gets no console. Output already redirected to a file or a pipe has a
    // handle and stays where it goes; otherwise the text goes to the console of the command
    // prompt that started the program, if there is one.
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (output != nullptr && output != INVALID_HANDLE_VALUE)
        return;
    if (::AttachConsole(ATTACH_PARENT_PROCESS))
        (void)std::freopen("CONOUT$", "w", stdout);
}
