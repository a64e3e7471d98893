// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpenError.h"
#include "SystemFile.h"

#include <utility>

// Builds the exception thrown when a data file cannot be opened or read. The Throw functions
// resolve the full path and pass a reason to the constructors, which compose the message and keep
// its parts for a report in another language. The UTF-8 copy is made here, after m_message is set,
// so that what() can hand out a pointer that lasts as long as the object.
EFOpenError::EFOpenError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8())
{
}

EFOpenError::EFOpenError(const QString &fullPath, const QString &reason, const char *ownReason, QStringList arguments)
    : EFOpenError(OpenErrorMessage(fullPath, reason))
{
    m_fullPath = fullPath;
    m_reason = TrimmedReason(reason);
    // Only the pointer is kept, so the text must outlive the error, as a string literal does.
    m_ownReason = ownReason;
    m_arguments = std::move(arguments);
}

QString FilledReason(const QString &text, const QStringList &arguments)
{
    QString filled = text;
    // From the highest number down, so that %1 does not take the start of %10.
    for (qsizetype index = arguments.size(); index > 0; --index)
        filled.replace(u'%' + QString::number(index), arguments[index - 1]);
    return filled;
}

const QString &EFOpenError::message() const noexcept
{
    return m_message;
}

const char *EFOpenError::what() const noexcept
{
    return m_utf8.constData();
}

QString TrimmedReason(QString reason)
{
    qsizetype length = reason.size();
    // Periods and characters up to the space go in any mix: "Denied. \r\n" becomes "Denied", and
    // "..." becomes empty.
    while (length > 0 && (reason[length - 1].unicode() <= 32 || reason[length - 1] == u'.'))
        --length;
    reason.truncate(length);
    return reason;
}

QString OpenErrorMessage(const QString &fullPath, QString reason)
{
    // The box appends its own period, so the reason must not bring one, nor a line break.
    return QStringLiteral("Cannot open file \"") + fullPath + QStringLiteral("\". ") + TrimmedReason(std::move(reason));
}

void ThrowOpenError(const QString &fileName, const QString &reason)
{
    throw EFOpenError(FullPath(fileName), reason);
}

void ThrowOwnOpenError(const QString &fileName, const char *reason, const QStringList &arguments)
{
    // The filled text goes into the message; the unfilled one travels with its arguments, so that
    // a translation can be filled later.
    throw EFOpenError(FullPath(fileName), FilledReason(QString::fromUtf8(reason), arguments), reason, arguments);
}

void ThrowSystemError(const QString &fileName, unsigned long code)
{
    ThrowOpenError(fileName, SystemErrorText(code));
}

void ThrowTooLarge(const QString &fileName, qint64 size, qint64 sizeLimit)
{
    if (size >= 0)
        ThrowOwnOpenError(fileName,
                          QT_TRANSLATE_NOOP("OpenError", "File too large: %1 bytes, more than the %2 bytes a data "
                                                         "file may hold"),
                          {QString::number(size), QString::number(sizeLimit)});
    // Reached only for a negative size, since the throw above does not return.
    ThrowOwnOpenError(fileName,
                      QT_TRANSLATE_NOOP("OpenError", "File too large: more than the %1 bytes a data file may hold"),
                      {QString::number(sizeLimit)});
}
