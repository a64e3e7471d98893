// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start on POSIX systems.
#include "ProgramSystem.h"

#include "Messages.h"
#include "OpenError.h"
#include "RandomSource.h"
#include "SystemFile.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <clocale>
#include <cstdlib>

#include <unistd.h>

std::uint64_t ReseedClock()
{
    return RandomSource::SteadyClockNanoseconds();
}

TLanguage LanguageOfMessages()
{
    // The first of these that is set and not empty decides, as for every program's messages.
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = std::getenv(variable);
        if (value == nullptr || *value == '\0')
            continue;
        const std::string_view locale = value;
        const bool czech = locale.starts_with("cs") &&
                           (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@');
        return czech ? TLanguage::Czech : TLanguage::English;
    }
    return TLanguage::English;
}

void MatchSystemTextsToMessages(TLanguage language)
{
    // The C library speaks the language of LC_MESSAGES; the program's own catalogues are Czech
    // and English, so English is the language for every other.
    if (language == TLanguage::English)
        std::setlocale(LC_MESSAGES, "C");
}

QString ProgramArgument(int, const char *const argv[], int index)
{
    return QFile::decodeName(argv[index]);
}

QString EnterFolderArgument(int, const char *const argv[], int index, int skip)
{
    // Not through a QString: a name that is not valid UTF-8 would come back with U+FFFD in it.
    if (::chdir(argv[index] + skip) == 0)
        return {};
    return TrimmedReason(SystemErrorText(errno));
}

std::optional<QString> WriteStandardOutput(std::string_view text)
{
    const std::string converted = ToLocaleEncoding(text);
    errno = 0;
    if (std::fwrite(converted.data(), 1, converted.size(), stdout) == converted.size() && std::fflush(stdout) == 0)
        return std::nullopt;
    return errno != 0 ? TrimmedReason(SystemErrorText(errno)) : QString();
}

void WriteStandardError(std::string_view text) noexcept
{
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

namespace {

int SavedError = -1;
std::FILE *HeldError = nullptr;

} // namespace

void HoldStandardError() noexcept
{
    std::fflush(stderr);
    HeldError = std::tmpfile();
    if (HeldError == nullptr)
        return;
    SavedError = ::dup(STDERR_FILENO);
    if (SavedError < 0 || ::dup2(::fileno(HeldError), STDERR_FILENO) < 0) {
        if (SavedError >= 0)
            ::close(SavedError);
        SavedError = -1;
        std::fclose(HeldError);
        HeldError = nullptr;
    }
}

void ReleaseStandardError(bool replay) noexcept
{
    if (SavedError < 0)
        return;
    std::fflush(stderr);
    ::dup2(SavedError, STDERR_FILENO);
    ::close(SavedError);
    SavedError = -1;
    if (replay) {
        std::rewind(HeldError);
        char buffer[4096];
        while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, HeldError))
            if (::write(STDERR_FILENO, buffer, count) < 0)
                break;
    }
    std::fclose(HeldError);
    HeldError = nullptr;
}

QString InstalledFilesNote()
{
    return Translated("ProgramSystem", "Typed as a command, tyvorel starts the drill in the folder where they were\n"
                                       "installed when the current directory holds none of them. The manual page\n"
                                       "tyvorel(1) tells their encodings and where the package keeps them.\n");
}
