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

// The open error's text for a full path and the system's description of the reason, as
// strerror gives it in the locale's encoding (null when the system has none).
QString OpenErrorMessage(const QString &fullPath, const char *systemReason);
// The same for a reason of the program's own, in the system texts' language (English).
QString OpenErrorMessage(const QString &fullPath, QString reason);

// The system's description of a reason without the period, blanks and line breaks it ends
// with, to be set inside a sentence.
QString TrimmedReason(QString reason);
