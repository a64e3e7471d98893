// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DataFileNames.h"
#include "QtConversions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A fresh current directory holding the shipped data files, for as long as it lives.
class BenchData
{
public:
    // Notes the old current directory before anything changes it. A failed copy or change of
    // directory ends the program through qFatal, so no benchmark runs on missing files.
    BenchData() : m_previous(QDir::currentPath())
    {
        for (std::u16string_view name : {HelpFileName, CommandListFileName, InstructionsFileName})
            if (!QFile::copy(QStringLiteral(TYVOREL_DATA_DIR "/") + ToQString(name), PathOf(name)))
                qFatal("cannot copy %s into the benchmark's data directory", qPrintable(ToQString(name)));
        if (!QDir::setCurrent(m_dir.path()))
            qFatal("cannot enter the benchmark's data directory");
    }
    // Runs before the members are destroyed, so the process has left the temporary directory when
    // m_dir removes it.
    ~BenchData() { QDir::setCurrent(m_previous); }
    BenchData(const BenchData &) = delete;
    BenchData &operator=(const BenchData &) = delete;

    // Built on the temporary directory's path, not on the current directory, so the constructor
    // can use it before entering there.
    QString PathOf(std::u16string_view name) const { return m_dir.filePath(ToQString(name)); }

private:
    QString m_previous;
    QTemporaryDir m_dir;
};
