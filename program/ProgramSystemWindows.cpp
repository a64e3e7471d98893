// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start on Windows.
#include "ProgramSystem.h"

#include "Messages.h"
#include "OpenError.h"
#include "SystemFile.h"

#include <QDir>

#include <windows.h>

#include <shellapi.h>

#include <string>

std::uint64_t ReseedClock()
{
    LARGE_INTEGER counter{};
    if (::QueryPerformanceCounter(&counter))
        return std::uint64_t(counter.QuadPart);
    return ::GetTickCount();
}

TLanguage LanguageOfMessages()
{
    // The language of the system's own windows and messages, which the user chose.
    return PRIMARYLANGID(::GetUserDefaultUILanguage()) == LANG_CZECH ? TLanguage::Czech : TLanguage::English;
}

void MatchSystemTextsToMessages(TLanguage)
{
}

namespace {

// Hands the text over in pieces a single call takes, until all of it is written.
template <typename Char, typename Write>
bool WriteInPieces(const Char *data, std::size_t size, Write write)
{
    while (size > 0) {
        DWORD written = 0;
        const DWORD piece = size > 0x4000 ? 0x4000 : DWORD(size);
        if (!write(data, piece, &written) || written == 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

QString EnterFolderArgument(int argc, const char *const argv[], int index, int skip)
{
    const QString folder = QDir::toNativeSeparators(ProgramArgument(argc, argv, index).mid(skip));
    if (::SetCurrentDirectoryW(reinterpret_cast<const wchar_t *>(folder.utf16())))
        return {};
    const DWORD error = ::GetLastError();
    const QString reason = TrimmedReason(SystemErrorText(error));
    return reason.isEmpty() ? QStringLiteral("Error %1").arg(error) : reason;
}

QString ProgramArgument(int argc, const char *const argv[], int index)
{
    // The command line itself is in UTF-16. Should the system split it differently from the
    // runtime, the ANSI argument is the better guess.
    int count = 0;
    wchar_t **arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    const QString argument = arguments != nullptr && count == argc ? QString::fromWCharArray(arguments[index])
                                                                   : QString::fromLocal8Bit(argv[index]);
    ::LocalFree(arguments);
    return argument;
}

std::optional<QString> WriteStandardOutput(std::string_view text)
{
    // A windowed program gets no console. Output redirected to a file or a pipe has a handle
    // and takes the UTF-8 bytes; otherwise the text goes to the console of the command prompt
    // that started the program, if there is one.
    const auto failed = [] {
        const DWORD error = ::GetLastError();
        return std::optional<QString>(error != 0 ? TrimmedReason(SystemErrorText(error)) : QString());
    };
    HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == nullptr || output == INVALID_HANDLE_VALUE) {
        if (!::AttachConsole(ATTACH_PARENT_PROCESS))
            return failed();
        output = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                               nullptr);
        if (output == INVALID_HANDLE_VALUE)
            return failed();
    }
    DWORD mode = 0;
    if (!::GetConsoleMode(output, &mode)) {
        if (WriteInPieces(text.data(), text.size(), [output](const char *data, DWORD size, DWORD *written) {
                return ::WriteFile(output, data, size, written, nullptr) != 0;
            }))
            return std::nullopt;
        return failed();
    }

    // A console shows its own code page, not UTF-8: it is given the characters themselves.
    if (text.empty())
        return std::nullopt;
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    if (length <= 0)
        return failed();
    std::wstring wide(std::size_t(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    if (WriteInPieces(wide.data(), wide.size(), [output](const wchar_t *data, DWORD size, DWORD *written) {
            return ::WriteConsoleW(output, data, size, written, nullptr) != 0;
        }))
        return std::nullopt;
    return failed();
}

void WriteStandardError(std::string_view text) noexcept
{
    // A handle when the error output was redirected, or handed on by tyvorel.com; otherwise the
    // console of the command prompt, which the standard output may have attached already.
    HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    HANDLE opened = INVALID_HANDLE_VALUE;
    if (error == nullptr || error == INVALID_HANDLE_VALUE) {
        if (!::AttachConsole(ATTACH_PARENT_PROCESS) && ::GetLastError() != ERROR_ACCESS_DENIED)
            return;
        opened = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                               nullptr);
        if (opened == INVALID_HANDLE_VALUE)
            return;
        error = opened;
    }
    DWORD mode = 0;
    if (!::GetConsoleMode(error, &mode)) {
        WriteInPieces(text.data(), text.size(), [error](const char *data, DWORD size, DWORD *written) {
            return ::WriteFile(error, data, size, written, nullptr) != 0;
        });
    } else {
        // The console takes characters, converted a piece at a time into a buffer of its own:
        // a piece of UTF-8 bytes never gives more UTF-16 units than it has bytes.
        constexpr std::size_t PieceSize = 256;
        wchar_t wide[PieceSize];
        while (!text.empty()) {
            std::size_t piece = text.size() < PieceSize ? text.size() : PieceSize;
            // Not within a character's bytes.
            while (piece < text.size() && piece > 1 && (static_cast<unsigned char>(text[piece]) & 0xC0) == 0x80)
                --piece;
            const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), int(piece), wide, int(PieceSize));
            if (length <= 0 ||
                !WriteInPieces(wide, std::size_t(length), [error](const wchar_t *data, DWORD size, DWORD *written) {
                    return ::WriteConsoleW(error, data, size, written, nullptr) != 0;
                }))
                break;
            text.remove_prefix(piece);
        }
    }
    if (opened != INVALID_HANDLE_VALUE)
        ::CloseHandle(opened);
}

void HoldStandardError() noexcept
{
}

void ReleaseStandardError(bool) noexcept
{
}

QString InstalledFilesNote()
{
    // The installer puts them in the common application data folder, and its Start-menu
    // shortcut starts the drill there.
    return Translated("ProgramSystem",
                      "The Start-menu shortcut starts tyvorel in the folder where the installer put\n"
                      "them (usually C:\\ProgramData\\tyvorel). They may be in UTF-8 or UTF-16 with a\n"
                      "byte-order mark, in UTF-8 without one, or in the system's ANSI code page\n"
                      "(Windows-1250 on a Czech system).\n");
}
