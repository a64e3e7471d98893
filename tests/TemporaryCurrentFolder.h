// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

// A fresh temporary folder as the current directory, where the data files are read from, for
// as long as it lives; then the previous current directory again.
class TTemporaryCurrentFolder
{
public:
    TTemporaryCurrentFolder() : m_previous(QDir::currentPath())
    {
        m_entered = m_folder.isValid() && QDir::setCurrent(m_folder.path());
    }
    // Windows cannot remove the current directory, so it is left first.
    ~TTemporaryCurrentFolder() { QDir::setCurrent(m_previous); }
    TTemporaryCurrentFolder(const TTemporaryCurrentFolder &) = delete;
    TTemporaryCurrentFolder &operator=(const TTemporaryCurrentFolder &) = delete;

    bool Entered() const { return m_entered; }

private:
    QString m_previous;
    QTemporaryDir m_folder;
    bool m_entered = false;
};

// Writes the bytes into the named file of the current directory; failing, it fails the test.
inline void WriteFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}
