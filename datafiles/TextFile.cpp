// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextFile.h"
#include "LineWalk.h"

// Loads a data file as text and refuses one that breaks a limit with an open error naming the
// file. ReadTextFile decodes the bytes, then has RequireLineLimits walk the lines; ReadLinesFile
// and ReadMemoText both start from it and apply their own line rule. Only the list path goes on to
// RequireCommandLengths, so a memo may hold longer lines than an answer box takes.
void RequireLineLimits(const QString &fileName, QStringView text)
{
    qsizetype lineCount = 0;
    ForEachLine(text.utf16(), text.size(), [&](qsizetype start, qsizetype length) {
        const QStringView line = text.sliced(start, length);
        qsizetype characters = 0;
        // The letter "a" and an emoji are three units but count as two characters.
        for (qsizetype position = 0; position < length; ++position)
            // The second half of a surrogate pair is no character of its own.
            if (!(line[position].isLowSurrogate() && position > 0 && line[position - 1].isHighSurrogate()))
                ++characters;
        ++lineCount;
        if (characters > MaxLineLength)
            ThrowOwnOpenError(
                fileName,
                QT_TRANSLATE_NOOP("OpenError", "Line too long: line %1 has %2 characters, more than "
                                               "the %3 a line may hold"),
                {QString::number(lineCount), QString::number(characters), QString::number(MaxLineLength)});
        if (lineCount > MaxLineCount)
            ThrowOwnOpenError(
                fileName, QT_TRANSLATE_NOOP("OpenError", "Too many lines: more than the %1 lines a data file may hold"),
                {QString::number(MaxLineCount)});
    });
}

QString ReadTextFile(const QString &fileName, qint64 sizeLimit)
{
    QString text = ReportingOutOfMemory(fileName, [&] { return DecodeComposed(ReadFileBytes(fileName, sizeLimit)); });
    RequireLineLimits(fileName, text);
    return text;
}

void RequireCommandLengths(const QString &fileName, const QStringList &lines)
{
    // SplitLines keeps empty lines, so index + 1 is the line's number in the file. A line of
    // 20,000 emoji passes MaxLineLength but is refused here as 40,000 units.
    for (qsizetype index = 0; index < lines.size(); ++index)
        if (lines[index].size() > MaxCommandLength)
            // Counted as the box counts: a character beyond U+FFFF, an emoji, takes two.
            ThrowOwnOpenError(fileName,
                              QT_TRANSLATE_NOOP("OpenError",
                                                "Command too long: line %1 is longer than the %2 "
                                                "characters an answer box holds, an emoji counting as two"),
                              {QString::number(index + 1), QString::number(MaxCommandLength)});
}

QStringList ReadLinesFile(const QString &fileName)
{
    const QString text = ReadTextFile(fileName);
    QStringList lines = ReportingOutOfMemory(fileName, [&] { return SplitLines(text); });
    RequireCommandLengths(fileName, lines);
    return lines;
}

QString ReadMemoText(const QString &fileName)
{
    const QString text = ReadTextFile(fileName);
    // The result can outgrow the loaded text, since each lone LF becomes two units, so memory may
    // run out here too.
    return ReportingOutOfMemory(fileName, [&] { return NormaliseLineBreaks(text); });
}
