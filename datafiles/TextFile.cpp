// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextFile.h"
#include "OpenError.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Closing the descriptor also drops the lock, on every way out of ReadTextFile.
class OpenFile {
public:
    explicit OpenFile(int descriptor) : m_descriptor(descriptor) {}
    ~OpenFile() { ::close(m_descriptor); }
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;
    int descriptor() const { return m_descriptor; }
private:
    int m_descriptor;
};

QString CurrentDirectory()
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
    QString directory = CurrentDirectory();
    if (!directory.endsWith(u'/'))
        directory += u'/';
    return directory + fileName;
}

[[noreturn]] void ThrowOpenError(const QString &fileName, int error)
{
    throw EFOpenError(OpenErrorMessage(FullPath(fileName), error != 0 ? std::strerror(error) : nullptr));
}

} // namespace

QString ReadTextFile(const QString &fileName)
{
    // O_NONBLOCK changes nothing for a regular file; a FIFO in the file's place would otherwise
    // wait for a writer in open() and for data in read(), and the program would hang.
    const int descriptor = ::open(QFile::encodeName(fileName).constData(),
                                  O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        ThrowOpenError(fileName, errno);
    const OpenFile file(descriptor);

    // A shared lock is the nearest POSIX has to "share for reading, deny writing": a program
    // that holds the file locked exclusively makes the load fail instead of being read half-written.
    if (::flock(file.descriptor(), LOCK_SH | LOCK_NB) != 0)
        ThrowOpenError(fileName, errno);

    QByteArray content;
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(file.descriptor(), chunk, sizeof chunk);
        if (count == 0)
            break;
        if (count < 0) {
            if (errno == EINTR)
                continue;
            // Also a directory in the file's place: opening it succeeds, reading gives EISDIR.
            ThrowOpenError(fileName, errno);
        }
        content.append(chunk, count);
    }
    return DecodeText(content);
}

void LoadListFromFile(ItemListTarget &list, const QString &fileName)
{
    list.ReplaceItems(SplitLines(ReadTextFile(fileName)));
}

void LoadMemoFromFile(MemoTarget &memo, const QString &fileName)
{
    const QString text = NormaliseLineBreaks(ReadTextFile(fileName));
    // Setting an equal text would only lose the memo's scroll position and caret.
    if (text != memo.Text())
        memo.SetText(text);
}
