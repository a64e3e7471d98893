// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>

// What reading a data file needs of the operating system. One implementation per platform
// (SystemFilePosix.cpp); everything above it, decoding and splitting, is the same everywhere.

// The path the program tried for fileName: the current directory joined with it, in the
// system's own form. The bare name when the current directory has no name any more.
QString FullPath(const QString &fileName);

// The system's own text for running out of memory, for an open error that names the file.
QString OutOfMemoryReason();

// The whole file, opened for reading by its name in the current directory while others may
// read it but not write it. Throws EFOpenError when it cannot be opened, shared or read, is
// no kind of file that holds a text, or holds more than sizeLimit bytes.
QByteArray ReadFileBytes(const QString &fileName, qint64 sizeLimit);

// Makes folder the current directory, where the data files are read from. Empty when it
// could, else the system's reason why not.
QString EnterFolder(const QString &folder);
