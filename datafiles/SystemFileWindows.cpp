// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a data file on Windows.
#include "SystemFile.h"
#include "OpenError.h"

#include <QDir>

#include <windows.h>

#include <string>
#include <vector>

namespace {

// Closing the handle also ends the sharing that kept writers out, on every way out.
class FileHandle
{
public:
    explicit FileHandle(HANDLE handle) : m_handle(handle) {}
    ~FileHandle() { ::CloseHandle(m_handle); }
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
    HANDLE handle() const { return m_handle; }

private:
    HANDLE m_handle;
};

std::wstring Wide(const QString &text)
{
    return text.toStdWString();
}

bool IsAbsolute(const QString &path)
{
    // C:\… and \\server\share\…, separators already made native.
    return (path.size() >= 3 && path[1] == u':' && path[2] == u'\\') || path.startsWith(QStringLiteral("\\\\"));
}

} // namespace

QString SystemErrorText(unsigned long code)
{
    // Language 0: the user's language, as the system shows its own errors.
    wchar_t *buffer = nullptr;
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, DWORD(code), 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    QString text = length != 0 && buffer ? QString::fromWCharArray(buffer, qsizetype(length)) : QString();
    ::LocalFree(buffer);
    return text;
}

QString FromLocaleEncoding(const char *text)
{
    return QString::fromLocal8Bit(text);
}

std::string ToLocaleEncoding(std::string_view utf8)
{
    return std::string(utf8);
}

QString CurrentFolder()
{
    std::vector<wchar_t> buffer(MAX_PATH + 1);
    for (;;) {
        const DWORD length = ::GetCurrentDirectoryW(DWORD(buffer.size()), buffer.data());
        if (length == 0)
            return {};
        if (length < buffer.size())
            return QString::fromWCharArray(buffer.data(), qsizetype(length));
        buffer.resize(length + 1);
    }
}

QString FullPath(const QString &fileName)
{
    const QString name = QDir::toNativeSeparators(fileName);
    if (IsAbsolute(name))
        return name;
    QString directory = CurrentFolder();
    if (directory.isEmpty())
        return name;
    // \name is on the current directory's drive.
    if (name.startsWith(u'\\'))
        return directory.left(2) + name;
    if (!directory.endsWith(u'\\'))
        directory += u'\\';
    return directory + name;
}

QString OutOfMemoryReason()
{
    return SystemErrorText(ERROR_NOT_ENOUGH_MEMORY);
}

namespace {

// Only a file on a disk holds a text. A device name (CON, NUL, COM1) would be read from the
// device, and a pipe would wait for its writer.
void RequireDiskFile(const QString &fileName, HANDLE handle)
{
    switch (::GetFileType(handle)) {
    case FILE_TYPE_DISK:
        return;
    case FILE_TYPE_CHAR:
        ThrowOwnOpenError(fileName, QT_TRANSLATE_NOOP("OpenError", "Is a character device, not a text file"));
    case FILE_TYPE_PIPE:
        ThrowOwnOpenError(fileName, QT_TRANSLATE_NOOP("OpenError", "Is a pipe, not a text file"));
    default:
        ThrowOwnOpenError(fileName, QT_TRANSLATE_NOOP("OpenError", "Is not a text file"));
    }
}

} // namespace

QByteArray ReadFileBytes(const QString &fileName, qint64 sizeLimit, TFifoLimits)
{
    // Others may go on reading the file, but no one may have it open for writing or open it
    // for writing while it is read: the load then fails with the system's sharing violation
    // instead of reading a half-written file.
    const std::wstring name = Wide(QDir::toNativeSeparators(fileName));
    const HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        ThrowSystemError(fileName, ::GetLastError());
    const FileHandle file(handle);
    RequireDiskFile(fileName, file.handle());

    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.handle(), &size))
        ThrowSystemError(fileName, ::GetLastError());
    if (size.QuadPart > sizeLimit)
        ThrowTooLarge(fileName, size.QuadPart, sizeLimit);

    QByteArray content;
    content.reserve(qsizetype(size.QuadPart));
    char chunk[64 * 1024];
    for (;;) {
        DWORD count = 0;
        if (!::ReadFile(file.handle(), chunk, sizeof chunk, &count, nullptr))
            ThrowSystemError(fileName, ::GetLastError());
        if (count == 0)
            break;
        // The file may have grown since its size was taken.
        if (content.size() + qint64(count) > sizeLimit)
            ThrowTooLarge(fileName, -1, sizeLimit);
        content.append(chunk, qsizetype(count));
    }
    return content;
}
