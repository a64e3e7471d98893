// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>

#include <chrono>
#include <string>
#include <string_view>

// What reading a data file needs of the operating system. One implementation per platform
// (SystemFilePosix.cpp); everything above it, decoding and splitting, is the same everywhere.

// The path the program tried for fileName: the current directory joined with it, in the
// system's own form. The bare name when the current directory has no name any more.
QString FullPath(const QString &fileName);

// The current directory in the system's own form, however long (Qt's own answer is empty for
// one longer than 4,096 bytes); empty when it has no name any more.
QString CurrentFolder();

// The system's own text for one of its error codes (errno, or GetLastError() on Windows), in
// the user's language; empty when it has none.
QString SystemErrorText(unsigned long code);

// Text of the C library's (bytes in the encoding of the user's locale, as strerror gives them)
// decoded, and UTF-8 text encoded for the user's terminal, a character the locale's encoding lacks
// as its nearest likeness or "?". Windows hands texts over in UTF-16 and takes UTF-8 in a file
// or a pipe, so there the text stays as it is.
QString FromLocaleEncoding(const char *text);
std::string ToLocaleEncoding(std::string_view utf8);

// The system's own text for running out of memory, for an open error that names the file.
QString OutOfMemoryReason();

// How long a FIFO in a data file's place may take, where the system has FIFOs. The window waits
// for the read and shows nothing meanwhile, so a writer that stalls or only trickles is given up
// on: one that sends nothing for Silence, or has not closed its end after Whole. A program that
// computes a data file's text (a few kilobytes) sends it in well under a second; ten seconds is
// as long as a student will look at a window that does not answer.
struct TFifoLimits
{
    std::chrono::milliseconds Silence{5000};
    std::chrono::milliseconds Whole{10000};
};

// The whole file, opened for reading by its name in the current directory while others may
// read it but not write it. Throws EFOpenError when it cannot be opened, shared or read, is
// no kind of file that holds a text, holds more than sizeLimit bytes, or is a FIFO whose
// writer breaks fifoLimits.
QByteArray ReadFileBytes(const QString &fileName, qint64 sizeLimit, TFifoLimits fifoLimits = {});
