// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramFailure.h"

#include <exception>
#include <new>

namespace {

// Turns an exception that leaves a part of the program into one line on a stream and an exit
// status. RunReportingFailure chooses the words by language; WriteFailure puts the pieces out one
// by one, since joining them in a string could itself run out of memory.
void WriteFailure(std::FILE *errors, const char *whatFailed, const char *reason) noexcept
{
    for (const char *piece : {"tyvorel: ", whatFailed, ": ", reason, "\n"})
        std::fputs(piece, errors);
    std::fflush(errors);
}

} // namespace

int RunReportingFailure(const char *englishWhatFailed, const char *czechWhatFailed, TLanguage language,
                        const std::function<int()> &part, std::FILE *errors) noexcept
{
    const bool czech = language == TLanguage::Czech;
    const char *whatFailed = czech ? czechWhatFailed : englishWhatFailed;
    try {
        return part();
    } catch (const std::bad_alloc &) {
        // Caught ahead of its base class std::exception, which would otherwise take it and print
        // what() instead.
        WriteFailure(errors, whatFailed, czech ? "nedostatek paměti" : "out of memory");
    } catch (const std::exception &error) {
        WriteFailure(errors, whatFailed, error.what());
    } catch (...) {
        WriteFailure(errors, whatFailed, czech ? "neznámá chyba" : "unknown error");
    }
    return ExitFailed;
}
