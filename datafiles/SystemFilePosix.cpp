// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a data file on POSIX systems.
#include "SystemFile.h"
#include "OpenError.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closing the descriptor also drops the lock, on every way out of ReadFileBytes.
class OpenFile
{
public:
    explicit OpenFile(int descriptor) : m_descriptor(descriptor) {}
    ~OpenFile() { ::close(m_descriptor); }
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;
    int descriptor() const { return m_descriptor; }

private:
    int m_descriptor;
};

} // namespace

QString CurrentFolder()
{
    std::vector<char> buffer(4096);
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return QFile::decodeName(buffer.data());
}

QString FullPath(const QString &fileName)
{
    if (fileName.startsWith(u'/'))
        return fileName;
    QString directory = CurrentFolder();
    if (directory.isEmpty())
        return fileName;
    if (!directory.endsWith(u'/'))
        directory += u'/';
    return directory + fileName;
}

namespace {

// text converted by iconv, or nullopt where the conversion is not to be had.
std::optional<std::string> Converted(std::string_view text, const char *from, const char *to)
{
    const iconv_t conversion = ::iconv_open(to, from);
    if (conversion == iconv_t(-1))
        return std::nullopt;
    std::string result;
    std::string input(text);
    char *in = input.data();
    std::size_t inLeft = input.size();
    char buffer[1024];
    bool failed = false;
    while (inLeft > 0) {
        char *out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t done = ::iconv(conversion, &in, &inLeft, &out, &outLeft);
        result.append(buffer, std::size_t(out - buffer));
        if (done == std::size_t(-1) && errno != E2BIG) {
            // A sequence neither encoding has a likeness for: one "?" for it, and on.
            if (errno == EILSEQ && inLeft > 0) {
                result += '?';
                ++in;
                --inLeft;
                continue;
            }
            failed = true;
            break;
        }
    }
    ::iconv_close(conversion);
    if (failed)
        return std::nullopt;
    return result;
}

// UTF-8, or the C locale's ASCII: a locale that is not installed leaves a program in the C
// locale, and its user's terminal is as good as always UTF-8 then. Only a legacy encoding that
// the user has chosen and the system has is written in.
bool LocaleIsUtf8()
{
    const char *codeset = ::nl_langinfo(CODESET);
    return std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "ANSI_X3.4-1968") == 0;
}

} // namespace

QString FromLocaleEncoding(const char *text)
{
    // Qt takes every local 8-bit text for UTF-8 on POSIX systems; so does the C library's ASCII.
    if (LocaleIsUtf8())
        return QString::fromUtf8(text);
    const std::optional<std::string> utf8 = Converted(text, ::nl_langinfo(CODESET), "UTF-8");
    return utf8 ? QString::fromStdString(*utf8) : QString::fromLatin1(text);
}

std::string ToLocaleEncoding(std::string_view utf8)
{
    if (LocaleIsUtf8())
        return std::string(utf8);
    const std::string target = std::string(::nl_langinfo(CODESET)) + "//TRANSLIT";
    return Converted(utf8, "UTF-8", target.c_str()).value_or(std::string(utf8));
}

QString SystemErrorText(unsigned long code)
{
    // 0 is no error, and has no reason to give.
    return code != 0 ? FromLocaleEncoding(std::strerror(int(code))) : QString();
}

QString OutOfMemoryReason()
{
    return SystemErrorText(ENOMEM);
}

namespace {

// Throws the open error when the file's kind is no text file's: what can hold a text is a
// regular file, or a FIFO that a program writes one into. A device would be read without end
// (/dev/zero) or opened with side effects, so it is turned away by its kind, before it is opened.
void RequireText(const QString &fileName, mode_t mode)
{
    if (S_ISREG(mode) || S_ISFIFO(mode))
        return;
    if (S_ISDIR(mode))
        ThrowSystemError(fileName, EISDIR);
    if (S_ISCHR(mode))
        ThrowOwnOpenError(fileName, QT_TRANSLATE_NOOP("OpenError", "Is a character device, not a text file"));
    if (S_ISBLK(mode))
        ThrowOwnOpenError(fileName, QT_TRANSLATE_NOOP("OpenError", "Is a block device, not a text file"));
    if (S_ISSOCK(mode))
        ThrowOwnOpenError(fileName, QT_TRANSLATE_NOOP("OpenError", "Is a socket, not a text file"));
    ThrowOwnOpenError(fileName, QT_TRANSLATE_NOOP("OpenError", "Is not a text file"));
}

QString Seconds(std::chrono::milliseconds duration)
{
    return QString::number(double(duration.count()) / 1000.0);
}

// Waits until the FIFO has data or its writer has gone; throws when neither happens within the
// silence limit, or when the whole read's deadline comes first.
void AwaitFifoData(const QString &fileName, int descriptor, TFifoLimits limits,
                   std::chrono::steady_clock::time_point wholeDeadline)
{
    const auto silenceDeadline = std::chrono::steady_clock::now() + limits.Silence;
    const auto deadline = std::min(silenceDeadline, wholeDeadline);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd request{descriptor, POLLIN, 0};
        const int ready = left.count() > 0 ? ::poll(&request, 1, int(left.count())) : 0;
        if (ready > 0)
            return;
        if (ready == 0 && deadline == wholeDeadline)
            ThrowOwnOpenError(fileName,
                              QT_TRANSLATE_NOOP("OpenError", "The program writing into this FIFO did not finish its "
                                                             "text within %1 seconds"),
                              {Seconds(limits.Whole)});
        if (ready == 0)
            ThrowOwnOpenError(fileName,
                              QT_TRANSLATE_NOOP("OpenError", "The program writing into this FIFO sent nothing for %1 "
                                                             "seconds"),
                              {Seconds(limits.Silence)});
        if (errno != EINTR)
            ThrowSystemError(fileName, errno);
    }
}

} // namespace

QByteArray ReadFileBytes(const QString &fileName, qint64 sizeLimit, TFifoLimits fifoLimits)
{
    const auto wholeDeadline = std::chrono::steady_clock::now() + fifoLimits.Whole;
    const QByteArray encodedName = QFile::encodeName(fileName);
    struct stat status = {};
    if (::stat(encodedName.constData(), &status) == 0)
        RequireText(fileName, status.st_mode);

    // O_NONBLOCK changes nothing for a regular file; a FIFO in the file's place would otherwise
    // wait for a writer in open() and for data in read() without end. Its writer and its data
    // are waited for below, with a time limit.
    const int descriptor = ::open(encodedName.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        ThrowSystemError(fileName, errno);
    const OpenFile file(descriptor);

    // A shared lock is the nearest POSIX has to "share for reading, deny writing": a program
    // that holds the file locked exclusively makes the load fail instead of being read half-written.
    if (::flock(file.descriptor(), LOCK_SH | LOCK_NB) != 0)
        ThrowSystemError(fileName, errno);

    // Checked again on what was opened: the name may have been given to something else meanwhile.
    if (::fstat(file.descriptor(), &status) != 0)
        ThrowSystemError(fileName, errno);
    RequireText(fileName, status.st_mode);
    if (S_ISREG(status.st_mode) && status.st_size > sizeLimit)
        ThrowTooLarge(fileName, status.st_size, sizeLimit);

    QByteArray content;
    if (S_ISREG(status.st_mode))
        content.reserve(qsizetype(status.st_size));
    // Read at once, a FIFO that no program has opened yet reads as empty: the drill would show
    // an empty text where the writer was never started. Linux reports a FIFO opened without
    // waiting as ready only once a writer has sent data or come and gone.
    if (S_ISFIFO(status.st_mode))
        AwaitFifoData(fileName, file.descriptor(), fifoLimits, wholeDeadline);
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(file.descriptor(), chunk, sizeof chunk);
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            // A FIFO whose writer has not sent its text yet: opened without waiting, it is read
            // by waiting for the data, up to a limit, until the writer closes it.
            if ((errno == EAGAIN || errno == EWOULDBLOCK) && S_ISFIFO(status.st_mode)) {
                AwaitFifoData(fileName, file.descriptor(), fifoLimits, wholeDeadline);
                continue;
            }
            ThrowSystemError(fileName, errno);
        }
        // A FIFO has no size, and a file may grow while it is read.
        if (content.size() + count > sizeLimit)
            ThrowTooLarge(fileName, -1, sizeLimit);
        content.append(chunk, count);
    }
    return content;
}
