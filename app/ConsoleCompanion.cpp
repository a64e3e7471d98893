// SPDX-License-Identifier: GPL-3.0-or-later
// tyvorel.com: the console program beside tyvorel.exe. A command prompt or a batch file waits
// for a console program and takes its exit code, but not a windowed one; typed without its
// extension, "tyvorel" finds this one first (.COM comes before .EXE in PATHEXT). It starts
// tyvorel.exe with the same arguments and the same standard handles, waits for it and returns
// its exit code. No Qt: it must start at once and never open a window of its own.
#include <windows.h>

#include <string>

namespace {

// What the command line holds after the program's name, split as the runtime splits it: a
// quoted name ends at the next quote, an unquoted one at the first blank.
const wchar_t *Arguments(const wchar_t *commandLine)
{
    const wchar_t *rest = commandLine;
    if (*rest == L'"') {
        ++rest;
        while (*rest != L'\0' && *rest != L'"')
            ++rest;
        if (*rest == L'"')
            ++rest;
    } else {
        while (*rest != L'\0' && *rest != L' ' && *rest != L'\t')
            ++rest;
    }
    return rest;
}

std::wstring WindowedProgram()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t dot = path.find_last_of(L'.');
    const std::size_t folder = path.find_last_of(L"\\/");
    if (dot == std::wstring::npos || (folder != std::wstring::npos && dot < folder))
        return {};
    return path.substr(0, dot) + L".exe";
}

// A file or a pipe is handed on as it is; a console is not, since a windowed program cannot
// write to one it is not attached to: tyvorel.exe then attaches to this program's console.
HANDLE HandedOn(DWORD which)
{
    const HANDLE handle = ::GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || ::GetFileType(handle) == FILE_TYPE_CHAR)
        return nullptr;
    // Whoever started this program may have made the handle non-inheritable.
    HANDLE inheritable = nullptr;
    if (!::DuplicateHandle(::GetCurrentProcess(), handle, ::GetCurrentProcess(), &inheritable, 0, TRUE,
                           DUPLICATE_SAME_ACCESS))
        return nullptr;
    return inheritable;
}

void Complain(const wchar_t *what, const std::wstring &program)
{
    const std::wstring text = L"tyvorel: " + std::wstring(what) + L" " + program + L"\r\n";
    DWORD written = 0;
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (::GetConsoleMode(error, &mode))
        ::WriteConsoleW(error, text.data(), DWORD(text.size()), &written, nullptr);
    else if (const int size =
                 ::WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
             size > 0) {
        std::string bytes(std::size_t(size), '\0');
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), size, nullptr, nullptr);
        ::WriteFile(error, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    }
}

} // namespace

int main()
{
    constexpr int CannotStart = 2;
    const std::wstring program = WindowedProgram();
    if (program.empty()) {
        Complain(L"cannot tell its own file name", L"");
        return CannotStart;
    }
    std::wstring commandLine = L"\"" + program + L"\"" + Arguments(::GetCommandLineW());

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = HandedOn(STD_INPUT_HANDLE);
    startup.hStdOutput = HandedOn(STD_OUTPUT_HANDLE);
    startup.hStdError = HandedOn(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                          &started)) {
        Complain(L"cannot start", program);
        return CannotStart;
    }
    ::CloseHandle(started.hThread);
    ::WaitForSingleObject(started.hProcess, INFINITE);
    DWORD exitCode = CannotStart;
    ::GetExitCodeProcess(started.hProcess, &exitCode);
    ::CloseHandle(started.hProcess);
    return int(exitCode);
}
