// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpenError.h"
#include "SystemFile.h"

#include <utility>

EFOpenError::EFOpenError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8())
{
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
    throw EFOpenError(OpenErrorMessage(FullPath(fileName), reason));
}

void ThrowSystemError(const QString &fileName, unsigned long code)
{
    ThrowOpenError(fileName, SystemErrorText(code));
}

void ThrowTooLarge(const QString &fileName, qint64 size, qint64 sizeLimit)
{
    const QString limit = QStringLiteral("more than the %1 bytes a data file may hold").arg(sizeLimit);
    ThrowOpenError(fileName, size >= 0
                                 ? QStringLiteral("File too large: %1 bytes, %2").arg(QString::number(size), limit)
                                 : QStringLiteral("File too large: %1").arg(limit));
}
