// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramFailure.h"

#include <exception>
#include <new>

namespace {

void WriteFailure(TFailureWriter write, const char *whatFailed, const char *reason) noexcept
{
    for (const char *piece : {"tyvorel: ", whatFailed, ": ", reason, "\n"})
        write(piece);
}

} // namespace

int ReportCurrentFailure(const char *englishWhatFailed, const char *czechWhatFailed, TLanguage language,
                         TFailureWriter write) noexcept
{
    const bool czech = language == TLanguage::Czech;
    const char *whatFailed = czech ? czechWhatFailed : englishWhatFailed;
    // Rethrown to tell its kind: the same object, nothing copied or allocated.
    try {
        throw;
    } catch (const std::bad_alloc &) {
        WriteFailure(write, whatFailed, czech ? "nedostatek paměti" : "out of memory");
    } catch (const std::exception &error) {
        WriteFailure(write, whatFailed, error.what());
    } catch (...) {
        WriteFailure(write, whatFailed, czech ? "neznámá chyba" : "unknown error");
    }
    return ExitFailed;
}
