// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <exception>

// The file could not be opened or read; message() is the complete text for the error box.
// A report in another language builds its own sentence from the parts: the full path, and the
// reason, either the system's text or one of the program's own (ownReason, an English text of
// the context "OpenError" with its arguments for %1, %2, ...).
class EFOpenError : public std::exception
{
public:
    explicit EFOpenError(QString message);
    EFOpenError(const QString &fullPath, const QString &reason, const char *ownReason = nullptr,
                QStringList arguments = {});
    const QString &message() const noexcept;
    const char *what() const noexcept override; // UTF-8 copy of message()
    const QString &fullPath() const noexcept { return m_fullPath; }
    const QString &reason() const noexcept { return m_reason; }
    const char *ownReason() const noexcept { return m_ownReason; }
    const QStringList &arguments() const noexcept { return m_arguments; }

private:
    QString m_message;
    QByteArray m_utf8;
    QString m_fullPath;
    QString m_reason;
    const char *m_ownReason = nullptr;
    QStringList m_arguments;
};

// One of the program's own reasons filled with its arguments, in text's language.
QString FilledReason(const QString &text, const QStringList &arguments);

// The open error's text for a full path and the reason: the system's description of it, or a
// reason of the program's own in the system texts' language (English); empty when there is none.
QString OpenErrorMessage(const QString &fullPath, QString reason);

// Throws the open error for a file named as the program opens it, which the message names by its
// full path (FullPath): for a reason as above, for the system's error code (errno, or
// GetLastError() on Windows) in the system's own words, or for holding more than sizeLimit bytes
// (size is -1 where it is not known).
[[noreturn]] void ThrowOpenError(const QString &fileName, const QString &reason);
// The same for a reason of the program's own, marked with QT_TRANSLATE_NOOP("OpenError", ...).
[[noreturn]] void ThrowOwnOpenError(const QString &fileName, const char *reason, const QStringList &arguments = {});
[[noreturn]] void ThrowSystemError(const QString &fileName, unsigned long code);
[[noreturn]] void ThrowTooLarge(const QString &fileName, qint64 size, qint64 sizeLimit);

// The system's description of a reason without the period, blanks and line breaks it ends
// with, to be set inside a sentence.
QString TrimmedReason(QString reason);
