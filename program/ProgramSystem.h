// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

// What the program's start needs of the operating system. One implementation per platform
// (ProgramSystemPosix.cpp, ProgramSystemWindows.cpp).

enum class TLanguage { English, Czech };

// Whether the page runs the event loop rather than QApplication::exec: in the browser main
// returns to the page, and the program lives on in the page's callbacks. exec would throw
// the stack away there instead, unwinding through every frame that catches exceptions.
#if defined(__EMSCRIPTEN__)
inline constexpr bool PageRunsEventLoop = true;
#else
inline constexpr bool PageRunsEventLoop = false;
#endif

// The clock the random source is reseeded from: a fast-running counter, of which the
// random source keeps the lower 32 bits.
std::uint64_t ReseedClock();

// The language the user reads messages in: Czech, or English for any other.
TLanguage LanguageOfMessages();

// Makes the system's texts for its errors (SystemErrorText) follow the language of messages where
// the system lets a program choose: a report in English is not to quote the system in another
// language. On Windows they are in the language of the user's own windows, as the messages are.
void MatchSystemTextsToMessages(TLanguage language);

// Argument index of the command line as the user typed it. Windows hands main its arguments
// in the ANSI code page, which loses every letter outside it.
QString ProgramArgument(int argc, const char *const argv[], int index);

// Makes the folder named by argument index, after its first skip characters (ASCII, as in
// "--check="), the current directory, taking the name as the system gave it: on POSIX its very
// bytes, which need not be valid in any encoding. Empty when it could, else the system's reason
// why not.
QString EnterFolderArgument(int argc, const char *const argv[], int index, int skip = 0);

// Writes UTF-8 text to the standard output, for --help, --version and --check, on POSIX systems in
// the encoding of the user's locale (ToLocaleEncoding): none when all of it got there, else the
// system's reason why not (empty where it gives none).
// Windows starts a windowed program without a console, so there it goes to the console of the
// command prompt that started the program.
std::optional<QString> WriteStandardOutput(std::string_view text);

// Writes UTF-8 text to the standard error, allocating nothing, so that it still serves when
// memory has run out. On Windows, as for the standard output: a file or a pipe handed to the
// program, else the console of the command prompt that started it, else nowhere.
void WriteStandardError(std::string_view text) noexcept;

// Holds back what the libraries below Qt write to the standard error themselves (the Wayland
// client library says "error: XDG_RUNTIME_DIR is invalid" so), while the application object is
// built, until ReleaseStandardError: it goes out then when replay is true, and is dropped
// otherwise. Where the system offers no way to hold it (Windows, where no such library writes),
// nothing is held.
void HoldStandardError() noexcept;
void ReleaseStandardError(bool replay) noexcept;

// The paragraph of --help that says where the installed data files are, in the language of messages.
QString InstalledFilesNote();
