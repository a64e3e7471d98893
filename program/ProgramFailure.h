// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ProgramSystem.h"

#include <QByteArray>

#include <string_view>
#include <utility>

// The exit status of a program stopped by an error: 1 means that --check found problems in
// the files, 0 that all went well.
inline constexpr int ExitFailed = 2;

// Where the line of a failure goes: the standard error, or a test's own record.
using TFailureWriter = void (*)(std::string_view text) noexcept;

// The words of a failure line in the language of messages, looked up while there is memory to
// do so: what failed (a message of the context ProgramFailure, or a text said as it is written)
// and the program's own words for an error that has none. As written where even that failed.
class TFailureWords
{
public:
    explicit TFailureWords(const char *whatFailed) noexcept;
    const char *WhatFailed() const noexcept;
    const char *OutOfMemory() const noexcept;
    const char *UnknownError() const noexcept;

private:
    const char *m_whatFailedWritten;
    QByteArray m_whatFailed;
    QByteArray m_outOfMemory;
    QByteArray m_unknownError;
};

// Writes the line for the exception being handled and gives ExitFailed; only for a handler.
int ReportCurrentFailure(const TFailureWords &words, TFailureWriter write) noexcept;

// Runs part, a part of the program that gives the exit status. An exception that leaves it is
// told in one line on errors, "tyvorel: <what failed>: <the error>", in the user's language, and
// gives ExitFailed instead of ending the program with "terminate called". The part is taken as
// it is, not wrapped, and the line is written without allocating, so nothing here can throw and
// running out of memory ends in that line too.
template <typename Part>
int RunReportingFailure(const char *whatFailed, Part &&part, TFailureWriter write = &WriteStandardError) noexcept
{
    const TFailureWords words(whatFailed);
    try {
        return std::forward<Part>(part)();
    } catch (...) {
        return ReportCurrentFailure(words, write);
    }
}
