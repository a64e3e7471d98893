// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "TextDecoding.h"

#include <QString>
#include <QStringList>

#include <vector>

// What a teacher needs to know of a data file before a class: how it was read and what in it
// would reach the students other than as typed. Plain data, for a report in any language.

enum class FileProblemKind {
    Unreadable,          // detail: the open error's whole text, as the error box shows it
    TooFewLines,         // the file has fewer lines than the key needs
    BlankLine,           // line: empty or only blanks, among the key's lines
    RepeatedLine,        // line reads as otherLine, and typing it selects otherLine
    CaseVariant,         // line: equals otherLine but for letter case, and typing it selects otherLine
    CompletesToOther,    // line: otherLine begins with it, and typing it completes to otherLine
    LeadingBlanks,       // line: begins with blanks, so typing the command does not select it
    TrailingBlanks,      // line: ends with blanks; typing selects it only because the box completes it
    HiddenCharacter,     // line: holds Character at Column, one that is not seen or not typed as it is
    TrailingHidden,      // line: as HiddenCharacter, but after all of the command: completion selects it
    UntypedCharacter,    // line: holds Character at Column, seen but not on a keyboard (a typographic
                         // quote, a letter of another script, a full-width form)
    RepeatedBeyondKey,   // line, beyond the key, reads as key line otherLine: picked, it is never right
    Nul,                 // line: holds a NUL; it and everything after it are ignored
    InvalidSequence,     // line: a byte sequence the encoding does not allow, shown as U+FFFD
    AnsiCodePageLetters, // line: first of the lines with bytes of 0x80 or more, read in the ANSI code page
};

struct TFileProblem
{
    FileProblemKind Kind;
    int Line = 0; // 1-based; 0 for the whole file
    int OtherLine = 0;
    QString Detail;
    char32_t Character = 0;
    int Column = 0; // 1-based, in characters
    // Unreadable: the parts of the open error (EFOpenError), for a report in another language.
    QString Reason{};
    const char *OwnReason = nullptr;
    QStringList ReasonArguments{};
};

struct TFileCheck
{
    QString Path; // as the error box would name it
    bool Readable = false;
    TextEncoding Encoding = TextEncoding::AnsiCodePage;
    QStringList Lines; // as a list box is filled from the file
    std::vector<TFileProblem> Problems;
};

// Reads fileName from the current directory as the drill does and vets it. keyLines is how
// many of its first lines the drill takes for the answer key (0 for a text that is only
// shown): they must all be there, none blank, each made of characters a keyboard types, and
// each must be what a student selects by typing the command as it is shown (an answer box
// completes the typed text to the first item that begins with it and then takes the first item
// equal to it, both in any letter case). No line beyond them may read as one of them.
// Throws std::bad_alloc when memory runs out.
TFileCheck CheckDataFile(const QString &fileName, int keyLines);
