// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a data file on POSIX systems.
#include "SystemFile.h"
#include "OpenError.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include <fcntl.h>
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

QString SystemErrorText(unsigned long code)
{
    // 0 is no error, and has no reason to give.
    return code != 0 ? QString::fromLocal8Bit(std::strerror(int(code))) : QString();
}

QString OutOfMemoryReason()
{
    return SystemErrorText(ENOMEM);
}

namespace {

// Empty for what can hold a text: a regular file, or a FIFO that a program writes one into.
// A device would be read without end (/dev/zero) or opened with side effects, so it is
// turned away by its kind, before it is opened.
QString WhyNotText(mode_t mode)
{
    if (S_ISREG(mode) || S_ISFIFO(mode))
        return {};
    if (S_ISDIR(mode))
        return SystemErrorText(EISDIR);
    if (S_ISCHR(mode))
        return QStringLiteral("Is a character device, not a text file");
    if (S_ISBLK(mode))
        return QStringLiteral("Is a block device, not a text file");
    if (S_ISSOCK(mode))
        return QStringLiteral("Is a socket, not a text file");
    return QStringLiteral("Is not a text file");
}

// Throws the open error when the file's kind is no text file's.
void RequireText(const QString &fileName, mode_t mode)
{
    if (const QString reason = WhyNotText(mode); !reason.isEmpty())
        ThrowOpenError(fileName, reason);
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
            ThrowOpenError(
                fileName, QStringLiteral("The program writing into this FIFO did not finish its text within %1 seconds")
                              .arg(Seconds(limits.Whole)));
        if (ready == 0)
            ThrowOpenError(fileName, QStringLiteral("The program writing into this FIFO sent nothing for %1 seconds")
                                         .arg(Seconds(limits.Silence)));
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
    // wait for a writer in open() and for data in read() without end. A FIFO without a writer
    // reads as empty; the data of one with a writer is waited for, with a time limit.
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
