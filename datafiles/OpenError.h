// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>
#include <exception>

// The file could not be opened or read; message() is the complete text for the error box.
class EFOpenError : public std::exception
{
public:
    explicit EFOpenError(QString message);
    const QString &message() const noexcept;
    const char *what() const noexcept override; // UTF-8 copy of message()

private:
    QString m_message;
    QByteArray m_utf8;
};

// The open error's text for a full path and the reason: the system's description of it, or a
// reason of the program's own in the system texts' language (English); empty when there is none.
QString OpenErrorMessage(const QString &fullPath, QString reason);

// Throws the open error for a file named as the program opens it, which the message names by its
// full path (FullPath): for a reason as above, for the system's error code (errno, or
// GetLastError() on Windows) in the system's own words, or for holding more than sizeLimit bytes
// (size is -1 where it is not known).
[[noreturn]] void ThrowOpenError(const QString &fileName, const QString &reason);
[[noreturn]] void ThrowSystemError(const QString &fileName, unsigned long code);
[[noreturn]] void ThrowTooLarge(const QString &fileName, qint64 size, qint64 sizeLimit);

// The system's description of a reason without the period, blanks and line breaks it ends
// with, to be set inside a sentence.
QString TrimmedReason(QString reason);
