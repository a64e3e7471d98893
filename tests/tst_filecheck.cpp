// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileCheck.h"
#include "OpenError.h"
#include "TemporaryCurrentFolder.h"
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QTest>

#ifdef Q_OS_WIN
#include "SystemReasonWindows.h"
#endif

#include <clocale>
#include <optional>
#include <tuple>
#include <vector>

namespace {

// The length comes from the array type, less the closing zero, so zero bytes inside the literal
// survive: "\0one" gives four bytes. A QByteArray made from a plain pointer would end at the first
// zero. The NUL and UTF-16 rows depend on this.
template <std::size_t N>
QByteArray Bytes(const char (&bytes)[N])
{
    return QByteArray(bytes, qsizetype(N - 1));
}

// Twenty-two distinct commands, one a line, and what a test changes in them.
QByteArray CommandList(const std::vector<std::pair<int, QByteArray>> &replaced = {}, int count = 22)
{
    QList<QByteArray> lines;
    for (int line = 1; line <= count; ++line)
        lines.append("Command" + QByteArray::number(line));
    // Line numbers count from 1 and must not exceed count, as the list is indexed directly. A
    // replacement may contain a line break itself, in which case the file gets more lines than
    // count.
    for (const auto &[line, text] : replaced)
        lines[line - 1] = text;
    return lines.join('\n') + '\n';
}

// Kind, line, other line, character and its column of each problem, in the order reported.
using Found = QList<std::tuple<int, int, int, uint, int>>;

std::tuple<int, int, int, uint, int> Problem(FileProblemKind kind, int line = 0, int otherLine = 0)
{
    return {int(kind), line, otherLine, 0, 0};
}

// The column counts characters from 1. The kind can be changed because a hidden character after
// the command is reported as TrailingHidden, not as one within it.
std::tuple<int, int, int, uint, int> Hidden(int line, char32_t character, int column,
                                            FileProblemKind kind = FileProblemKind::HiddenCharacter)
{
    return {int(kind), line, 0, uint(character), column};
}

std::tuple<int, int, int, uint, int> Untyped(int line, char32_t character, int column)
{
    return {int(FileProblemKind::UntypedCharacter), line, 0, uint(character), column};
}

} // namespace

// This makes the type usable as a column of test data. The macro specialises a Qt template, so it
// has to stand outside the unnamed namespace above.
Q_DECLARE_METATYPE(TextEncoding)

class TestFileCheck : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void vetsFile_data();
    void vetsFile();
    void unreadableFileGivesTheBoxText_data();
    void unreadableFileGivesTheBoxText();
    void shippedFilesHaveNoProblems();

private:
    // Optional, because the folder must be created anew in init and destroyed in cleanup, while
    // the test object itself lives through the whole run.
    std::optional<TTemporaryCurrentFolder> m_folder;
};

void TestFileCheck::init()
{
#ifdef LC_MESSAGES
    // The row for a file that does not exist expects the English "No such file", so the system's
    // messages must not follow the user's language. LC_MESSAGES comes from POSIX and is not
    // defined everywhere, hence the condition.
    std::setlocale(LC_MESSAGES, "C");
#endif
    // Qt Test runs init before every data row, so each row starts with a new folder object. The
    // tests open their files by bare name, so they need that folder to be the current one; the
    // next line stops the row if it is not.
    m_folder.emplace();
    QVERIFY(m_folder->Entered());
}

void TestFileCheck::cleanup()
{
    // Qt Test calls cleanup after a failed row as well, so the folder object does not outlive its
    // row.
    m_folder.reset();
}

void TestFileCheck::vetsFile_data()
{
    // keyLines is the number of lines that must hold a command: 22 for the list of commands, 0 for
    // a text that is only shown. The problems are compared in order, so each row also fixes the
    // order in which they are reported.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("keyLines");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<Found>("problems");

    using K = FileProblemKind;
    // Plain ASCII without a mark counts as AnsiCodePage, and that alone is not a problem.
    QTest::addRow("22 commands") << CommandList() << 22 << TextEncoding::AnsiCodePage << 22 << Found{};
    QTest::addRow("extra lines beyond the key are offered; one that reads as a command of the key is named")
        << CommandList() + "\n  \nCommand1\n"
        << 22 << TextEncoding::AnsiCodePage << 25 << Found{Problem(K::RepeatedBeyondKey, 25, 1)};
    QTest::addRow("21 commands") << CommandList({}, 21) << 22 << TextEncoding::AnsiCodePage << 21
                                 << Found{Problem(K::TooFewLines)};
    // An empty file has no lines at all, so a single problem covers it rather than 22 blank lines.
    QTest::addRow("empty file") << QByteArray() << 22 << TextEncoding::AnsiCodePage << 0
                                << Found{Problem(K::TooFewLines)};
    QTest::addRow("blank 7th line") << CommandList({{7, ""}}) << 22 << TextEncoding::AnsiCodePage << 22
                                    << Found{Problem(K::BlankLine, 7)};
    // A line made of blanks is reported once, as blank, and not also for its leading blanks or for
    // the tab in it.
    QTest::addRow("blanks and a tab only")
        << CommandList({{1, " \t "}}) << 22 << TextEncoding::AnsiCodePage << 22 << Found{Problem(K::BlankLine, 1)};
    // A no-break space counts as a blank when the line holds nothing else. Within a command the
    // same character is reported as hidden, as the row for "X := I" shows.
    QTest::addRow("no-break space only, in UTF-8")
        << Bytes("\xEF\xBB\xBF") + CommandList({{3, "\xC2\xA0"}}) << 22 << TextEncoding::Utf8WithMark << 22
        << Found{Problem(K::BlankLine, 3)};
    QTest::addRow("blank line inserted: one more line, the last command offered beyond")
        << CommandList({{7, "\nCommand7"}}) << 22 << TextEncoding::AnsiCodePage << 23
        << Found{Problem(K::BlankLine, 7)};
    // The later line is the one reported, with the earlier one as the other line.
    QTest::addRow("same command twice") << CommandList({{9, "Command3"}}) << 22 << TextEncoding::AnsiCodePage << 22
                                        << Found{Problem(K::RepeatedLine, 9, 3)};
    QTest::addRow("same command but for trailing blanks")
        << CommandList({{22, "Command3  "}}) << 22 << TextEncoding::AnsiCodePage << 22
        << Found{Problem(K::RepeatedLine, 22, 3)};
    QTest::addRow("two blank lines are reported as blank, not repeated")
        << CommandList({{4, ""}, {5, ""}}) << 22 << TextEncoding::AnsiCodePage << 22
        << Found{Problem(K::BlankLine, 4), Problem(K::BlankLine, 5)};

    // What a student cannot select by typing the command as it reads: typing selects the first
    // item equal to the text in any letter case.
    const QByteArray mark = Bytes("\xEF\xBB\xBF");
    QTest::addRow("leading blank, as sed 's/^/ /' leaves it")
        << CommandList({{7, " Command7"}}) << 22 << TextEncoding::AnsiCodePage << 22
        << Found{Problem(K::LeadingBlanks, 7)};
    // Typed without the blank, "Command1" completes to "Command10".
    QTest::addRow("leading blank before a command that a later line begins with")
        << CommandList({{1, " Command1"}}) << 22 << TextEncoding::AnsiCodePage << 22
        << Found{Problem(K::LeadingBlanks, 1), Problem(K::CompletesToOther, 1, 10)};
    // Typing selects these only through the box's completion, so they are named apart.
    QTest::addRow("trailing tab") << CommandList({{5, "Command5\t"}}) << 22 << TextEncoding::AnsiCodePage << 22
                                  << Found{Problem(K::TrailingBlanks, 5)};
    // Typing does not choose the line, so the blanks after it are no matter of completion.
    QTest::addRow("blanks on both sides") << CommandList({{6, "  Command6 "}}) << 22 << TextEncoding::AnsiCodePage << 22
                                          << Found{Problem(K::LeadingBlanks, 6)};
    QTest::addRow("the same command apart from letter case, line 22 after line 1")
        << CommandList({{1, "X := I"}, {22, "x := i"}}) << 22 << TextEncoding::AnsiCodePage << 22
        << Found{Problem(K::CaseVariant, 22, 1)};
    // Typing completes inline to the first item that begins with the letters typed.
    QTest::addRow("an earlier command begins with this one")
        << CommandList({{2, "Round(X)"}, {22, "round"}}) << 22 << TextEncoding::AnsiCodePage << 22
        << Found{Problem(K::CompletesToOther, 22, 2)};
    QTest::addRow("a repeat behind a line that begins with it: both complete to it")
        << CommandList({{1, "Round(X)"}, {3, "Round"}, {10, "Round"}}) << 22 << TextEncoding::AnsiCodePage << 22
        << Found{Problem(K::CompletesToOther, 3, 1), Problem(K::CompletesToOther, 10, 1)};
    // Typing " ROUND(X)" as it reads, without the blank, completes to line 10, which typing
    // its own command selects.
    QTest::addRow("a leading blank and letter case: typing chooses the later line")
        << CommandList({{2, " ROUND(X)"}, {10, "Round(X)"}}) << 22 << TextEncoding::AnsiCodePage << 22
        << Found{Problem(K::LeadingBlanks, 2), Problem(K::CaseVariant, 2, 10)};
    QTest::addRow("a trailing blank behind a later command it reads as")
        << CommandList({{5, "Round(X) "}, {9, "Round(X)"}}) << 22 << TextEncoding::AnsiCodePage << 22
        << Found{Problem(K::TrailingBlanks, 5), Problem(K::RepeatedLine, 9, 5)};
    QTest::addRow("a later command beginning with an earlier one is fine")
        << CommandList({{2, "Round"}, {22, "Round(X)"}}) << 22 << TextEncoding::AnsiCodePage << 22 << Found{};
    // The two lines differ only in the case of letters outside ASCII, so a comparison limited to A
    // to Z would miss them. The literals are split because "e" and "E" are hexadecimal digits and
    // would otherwise be read as part of the escape before them; the same goes for the split
    // literals below.
    QTest::addRow("Czech letters in another case")
        << mark + CommandList({{2, "P\xC5\x99"
                                   "evod(\xC4\x8C)"},
                               {8, "P\xC5\x98"
                                   "EVOD(\xC4\x8D)"}})
        << 22 << TextEncoding::Utf8WithMark << 22 << Found{Problem(K::CaseVariant, 8, 2)};
    // Beyond the key a difference in case gives the same kind as an exact repeat, not CaseVariant.
    QTest::addRow("a command of the key again beyond it, in another case")
        << CommandList() + "COMMAND1\n"
        << 22 << TextEncoding::AnsiCodePage << 23 << Found{Problem(K::RepeatedBeyondKey, 23, 1)};
    // Beyond the key whole commands are compared, so beginning with "Command1" is not enough to be
    // reported.
    QTest::addRow("beyond the key, a longer command is another item")
        << CommandList() + "Command1 + 1\n"
        << 22 << TextEncoding::AnsiCodePage << 23 << Found{};
    // "Comm" takes four characters, so the mark is at column 5. Only a mark at the start of a line
    // is dropped in reading; this one stays in the text.
    QTest::addRow("a mark within a line") << mark + CommandList({{4, "Comm\xEF\xBB\xBF"
                                                                     "and4"}})
                                          << 22 << TextEncoding::Utf8WithMark << 22 << Found{Hidden(4, 0xFEFF, 5)};
    // The letter before the space takes two bytes in UTF-8 but is one character, so the column is
    // 2 and not 3.
    QTest::addRow("zero-width space, column counted in characters")
        << mark + CommandList({{6, "\xC4\x8C\xE2\x80\x8B"
                                   "Command6"}})
        << 22 << TextEncoding::Utf8WithMark << 22 << Found{Hidden(6, 0x200B, 2)};
    QTest::addRow("no-break space within the command") << mark + CommandList({{7, "X :=\xC2\xA0I"}}) << 22
                                                       << TextEncoding::Utf8WithMark << 22 << Found{Hidden(7, 0xA0, 5)};
    QTest::addRow("tab within the command")
        << CommandList({{8, "Str(X,\tS)"}}) << 22 << TextEncoding::AnsiCodePage << 22 << Found{Hidden(8, u'\t', 7)};
    QTest::addRow("control character") << CommandList({{9, "Ord(\x1BZ)"}}) << 22 << TextEncoding::AnsiCodePage << 22
                                       << Found{Hidden(9, 0x1B, 5)};
    QTest::addRow("soft hyphen, read as Windows-1250")
        << CommandList({{10, "Date\xADToStr(D)"}}) << 22 << TextEncoding::AnsiCodePage << 22
        << Found{Problem(K::AnsiCodePageLetters, 10), Hidden(10, 0xAD, 5)};
    // The joiner is the third character after the blank and "a". The second hidden character is
    // not listed, and neither is the trailing blank, since the leading one is already named.
    QTest::addRow("blanks and a hidden character: both, the first hidden one")
        << mark + CommandList({{11, " a\xE2\x80\x8D"
                                    "b\xE2\x80\x8C "}})
        << 22 << TextEncoding::Utf8WithMark << 22 << Found{Problem(K::LeadingBlanks, 11), Hidden(11, 0x200D, 3)};
    // The command has nine characters, so the space stands at column 10. With no letter after it,
    // it counts as trailing and not as part of the command.
    QTest::addRow("zero-width space after the command")
        << mark + CommandList({{12, "Command12\xE2\x80\x8B"}}) << 22 << TextEncoding::Utf8WithMark << 22
        << Found{Hidden(12, 0x200B, 10, K::TrailingHidden)};
    QTest::addRow("a mark and a blank after the command")
        << mark + CommandList({{13, "Command13\xEF\xBB\xBF "}}) << 22 << TextEncoding::Utf8WithMark << 22
        << Found{Problem(K::TrailingBlanks, 13), Hidden(13, 0xFEFF, 10, K::TrailingHidden)};
    // As soon as one hidden character lies before the last letter, the kind is HiddenCharacter and
    // the column is that of the first one, 9. The one at the end adds no second problem.
    QTest::addRow("a hidden character before the last letter is within the command")
        << mark + CommandList({{14, "Command1\xE2\x80\x8B"
                                    "4\xE2\x80\x8B"}})
        << 22 << TextEncoding::Utf8WithMark << 22 << Found{Hidden(14, 0x200B, 9)};
    QTest::addRow("an earlier command behind a hidden character is the same answer")
        << mark + CommandList({{9, "Command\xE2\x80\x8B"
                                   "3"}})
        << 22 << TextEncoding::Utf8WithMark << 22 << Found{Hidden(9, 0x200B, 8), Problem(K::RepeatedLine, 9, 3)};
    // Such a line is not called blank, and two equal ones are not called repeats. Each is reported
    // for its character at column 1.
    QTest::addRow("only a hidden character")
        << mark + CommandList({{12, "\xE2\x80\x8B"}, {13, "\xE2\x80\x8B"}}) << 22 << TextEncoding::Utf8WithMark << 22
        << Found{Hidden(12, 0x200B, 1), Hidden(13, 0x200B, 1)};
    // Characters a student cannot type as they read, each named where it stands.
    QTest::addRow("typographic quotes from a word processor")
        << mark + CommandList({{15, "Format(\xE2\x80\x98%m\xE2\x80\x99, [C])"}}) << 22 << TextEncoding::Utf8WithMark
        << 22 << Found{Untyped(15, 0x2018, 8), Untyped(15, 0x2019, 11)};
    QTest::addRow("a typographic dash") << mark + CommandList({{16, "X := Y \xE2\x80\x93 1"}}) << 22
                                        << TextEncoding::Utf8WithMark << 22 << Found{Untyped(16, 0x2013, 8)};
    // The Cyrillic letter looks like a Latin "o", so the eye cannot find it; the report gives its
    // code and its column.
    QTest::addRow("a Cyrillic letter that looks Latin")
        << mark + CommandList({{17, "R\xD0\xBEund(X)"}}) << 22 << TextEncoding::Utf8WithMark << 22
        << Found{Untyped(17, 0x043E, 2)};
    QTest::addRow("a full-width letter") << mark + CommandList({{18, "\xEF\xBC\xB2ound(X)"}}) << 22
                                         << TextEncoding::Utf8WithMark << 22 << Found{Untyped(18, 0xFF32, 1)};
    QTest::addRow("a variation selector and a combining grapheme joiner")
        << mark + CommandList({{19, "Ord(C\xEF\xB8\x8F)"}, {20, "Chr(\xCD\x8FI)"}}) << 22 << TextEncoding::Utf8WithMark
        << 22 << Found{Untyped(19, 0xFE0F, 6), Untyped(20, 0x034F, 5)};
    // Each of the three characters stands after "A", hence column 2 in all three. They belong to
    // the untyped kind, not the hidden one.
    QTest::addRow("the Hangul filler, the braille blank, a noncharacter")
        << mark + CommandList({{1, "A\xE3\x85\xA4"
                                   "B"},
                               {2, "A\xE2\xA0\x80"
                                   "C"},
                               {3, "A\xEF\xB7\x90"
                                   "D"}})
        << 22 << TextEncoding::Utf8WithMark << 22
        << Found{Untyped(1, 0x3164, 2), Untyped(2, 0x2800, 2), Untyped(3, 0xFDD0, 2)};
    // This guards against going too far: letters beyond ASCII that a Czech or Slovak text may use
    // must not be reported.
    QTest::addRow("Czech and Slovak letters, sharp s and dotless i are typed")
        << mark + CommandList({{4, "Val(S, X, K\xC3\xB3"
                                   "d)"},
                               {5, "DegToRad(\xC3\x9Ahel\xC4\xBE)"},
                               {6, "Stra\xC3\x9F"
                                   "e(\xC4\xB1)"}})
        << 22 << TextEncoding::Utf8WithMark << 22 << Found{};
    // Read in composed form, a decomposed letter is the letter typed; and so a decomposed line
    // after its composed twin is the same line.
    QTest::addRow("a decomposed letter") << mark + CommandList({{7, "Val(S, X, Ko\xCC\x81"
                                                                    "d)"}})
                                         << 22 << TextEncoding::Utf8WithMark << 22 << Found{};
    // Both lines are compared in composed form. By their bytes alone the two would be different
    // commands.
    QTest::addRow("a decomposed line after its composed twin")
        << mark + CommandList({{7, "Val(S, X, K\xC3\xB3"
                                   "d)"},
                               {8, "Val(S, X, Ko\xCC\x81"
                                   "d)"}})
        << 22 << TextEncoding::Utf8WithMark << 22 << Found{Problem(K::RepeatedLine, 8, 7)};
    // A mark repeated at the start of a line is dropped in reading, by the window too.
    const QByteArray list = CommandList();
    const qsizetype twelfth = list.indexOf("Command12");
    QTest::addRow("cat of two files saved with marks") << mark + list.first(twelfth) + mark + list.sliced(twelfth) << 22
                                                       << TextEncoding::Utf8WithMark << 22 << Found{};
    // Two marks in a row at the start of a line are both dropped, not just the first.
    QTest::addRow("cat of three, the middle one only a mark")
        << mark + list.first(twelfth) + mark + mark + list.sliced(twelfth) << 22 << TextEncoding::Utf8WithMark << 22
        << Found{};
    QTest::addRow("cat of a file without a mark and one with")
        << QStringLiteral("čí\n").toUtf8() + mark + list << 22 << TextEncoding::Utf8WithoutMark << 23 << Found{};

    // With a key of 0 lines the blank and repeated lines, which would be problems in a list of
    // commands, are accepted.
    QTest::addRow("a shown text has no key")
        << Bytes("\n\nsame\nsame\n") << 0 << TextEncoding::AnsiCodePage << 4 << Found{};

    // Reading stops at the zero byte: the lines are "one" and "tw", and "three" is not counted.
    QTest::addRow("NUL within line 2") << Bytes("one\ntw\0o\nthree\n") << 0 << TextEncoding::AnsiCodePage << 2
                                       << Found{Problem(K::Nul, 2)};
    QTest::addRow("NUL at the start of line 3")
        << Bytes("one\r\ntwo\r\n\0three") << 0 << TextEncoding::AnsiCodePage << 2 << Found{Problem(K::Nul, 3)};
    QTest::addRow("NUL first") << Bytes("\0one") << 0 << TextEncoding::AnsiCodePage << 0 << Found{Problem(K::Nul, 1)};
    // "Comm", all that is left of line 10, completes to line 1 when typed.
    QTest::addRow("NUL in the key cuts it short")
        << CommandList().replace("Command10", Bytes("Comm\0and10")) << 22 << TextEncoding::AnsiCodePage << 10
        << Found{Problem(K::Nul, 10), Problem(K::TooFewLines), Problem(K::CompletesToOther, 10, 1)};
    // Only a whole 16-bit zero counts as NUL. The zero byte that follows "a" and the one after the
    // line break are upper halves of ordinary characters.
    QTest::addRow("NUL in UTF-16") << Bytes("\xFF\xFE"
                                            "a\0\n\0\0\0")
                                   << 0 << TextEncoding::Utf16LittleEndian << 1 << Found{Problem(K::Nul, 2)};

    QTest::addRow("invalid UTF-8 after a mark, on lines 2 and 4")
        << Bytes("\xEF\xBB\xBF"
                 "ok\nb\xFF"
                 "d\n\xC3\xA1\nend \xE2\x82\n")
        << 0 << TextEncoding::Utf8WithMark << 4
        << Found{Problem(K::InvalidSequence, 2), Problem(K::InvalidSequence, 4)};
    // The byte 0xC3 expects a second byte, but the carriage return after it must stay a line
    // break; otherwise this would be one line and not two.
    QTest::addRow("a cut sequence does not take the line break along")
        << Bytes("\xEF\xBB\xBF"
                 "a\xC3\rb\n")
        << 0 << TextEncoding::Utf8WithMark << 2 << Found{Problem(K::InvalidSequence, 1)};
    // Decoding puts U+FFFD in place of bad bytes, so looking for that character in the text would
    // also report a file which really contains it.
    QTest::addRow("U+FFFD typed in the file is no problem")
        << Bytes("\xEF\xBB\xBF\xEF\xBF\xBD\n") << 0 << TextEncoding::Utf8WithMark << 1 << Found{};
    QTest::addRow("lone surrogate in UTF-16 BE, line 2")
        << Bytes("\xFE\xFF\0a\0\n\xD8\x3D\0b") << 0 << TextEncoding::Utf16BigEndian << 2
        << Found{Problem(K::InvalidSequence, 2)};
    // An odd last byte is a copy cut short: the window shows U+FFFD for it.
    QTest::addRow("UTF-16 odd last byte, on the last line")
        << Bytes("\xFF\xFE"
                 "a\0\n\0b\0c")
        << 0 << TextEncoding::Utf16LittleEndian << 2 << Found{Problem(K::InvalidSequence, 2)};
    QTest::addRow("UTF-16 odd last byte after a final break, a line of its own")
        << Bytes("\xFE\xFF\0a\0\r\0\n\0") << 0 << TextEncoding::Utf16BigEndian << 2
        << Found{Problem(K::InvalidSequence, 2)};
    // Two faults on one line, the lone surrogate and the odd byte, give a single problem.
    QTest::addRow("UTF-16 odd last byte on a line with a lone surrogate, once")
        << Bytes("\xFE\xFF\xD8\x3D\0") << 0 << TextEncoding::Utf16BigEndian << 1
        << Found{Problem(K::InvalidSequence, 1)};
    QTest::addRow("UTF-16 mark and one byte")
        << Bytes("\xFF\xFE"
                 "a")
        << 0 << TextEncoding::Utf16LittleEndian << 1 << Found{Problem(K::InvalidSequence, 1)};
    // The leftover byte lies behind the NUL, where reading has already stopped, so only the NUL is
    // reported.
    QTest::addRow("UTF-16 odd last byte after a NUL is never shown")
        << Bytes("\xFF\xFE"
                 "a\0\0\0b")
        << 0 << TextEncoding::Utf16LittleEndian << 1 << Found{Problem(K::Nul, 1)};
    QTest::addRow("surrogate pair in UTF-16 LE is fine")
        << Bytes("\xFF\xFE\x3D\xD8\x00\xDE") << 0 << TextEncoding::Utf16LittleEndian << 1 << Found{};

    // Valid UTF-8 without a mark is recognised as such and is not a problem in itself.
    QTest::addRow("UTF-8 without a mark")
        << QStringLiteral("čí\npříkaz\n").toUtf8() << 0 << TextEncoding::Utf8WithoutMark << 2 << Found{};
    QTest::addRow("Windows-1250 letters, first on line 2")
        << Bytes("ascii\nP\xF8"
                 "evod\n\xE8\xED"
                 "sla\n")
        << 0 << TextEncoding::AnsiCodePage << 3 << Found{Problem(K::AnsiCodePageLetters, 2)};
    QTest::addRow("Windows-1250 bytes after a NUL are never shown")
        << Bytes("ascii\0\xE8") << 0 << TextEncoding::AnsiCodePage << 1 << Found{Problem(K::Nul, 1)};
}

void TestFileCheck::vetsFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, keyLines);
    QFETCH(TextEncoding, encoding);
    QFETCH(int, lineCount);
    QFETCH(Found, problems);

    QFile file(QStringLiteral("file.txt"));
    // The file is opened without text mode, so the line breaks and zero bytes of the row reach the
    // disk unchanged on every system.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    // Closing writes out what is still buffered, so the check reads the complete file.
    file.close();

    // The name is relative and depends on the folder entered in init; the path in the result must
    // still be absolute and in the system's own notation.
    const TFileCheck check = CheckDataFile(QStringLiteral("file.txt"), keyLines);
    QVERIFY(check.Readable);
    QCOMPARE(check.Path, QDir::toNativeSeparators(QDir::current().absoluteFilePath(QStringLiteral("file.txt"))));
    QCOMPARE(check.Encoding, encoding);
    QCOMPARE(check.Lines.size(), lineCount);
    // The lines are the ones a list box is filled with.
    QCOMPARE(check.Lines, SplitLines(DecodeComposed(bytes)));
    // The problems are turned into plain tuples so that the whole list can be compared at once,
    // including its order and length.
    Found found;
    for (const TFileProblem &problem : check.Problems)
        found.append({int(problem.Kind), problem.Line, problem.OtherLine, uint(problem.Character), problem.Column});
    QCOMPARE(found, problems);
}

void TestFileCheck::unreadableFileGivesTheBoxText_data()
{
    // An absent value means that no file is written at all, which is different from writing an
    // empty one.
    QTest::addColumn<std::optional<QByteArray>>("content");
    QTest::addColumn<QString>("reasonBegins");
#ifdef Q_OS_WIN
    // On Windows the wording comes from the system and may be in any language, so the expected
    // text is asked for in the same way instead of being written out.
    QTest::addRow("missing") << std::optional<QByteArray>() << SystemReason(ERROR_FILE_NOT_FOUND);
#else
    QTest::addRow("missing") << std::optional<QByteArray>() << QStringLiteral("No such file");
#endif
    // One character over the limit is enough. The long line is the second one, so the line number
    // in the message is tested too.
    QTest::addRow("a line beyond the line limit")
        << std::optional(QByteArray("first\n") + QByteArray(MaxLineLength + 1, 'x') + "\nlast\n")
        << QStringLiteral("Line too long: line 2");
    QTest::addRow("a command longer than an answer box holds")
        << std::optional(QByteArray("first\n") + QByteArray(MaxCommandLength + 1, 'x') + "\n")
        << QStringLiteral("Command too long: line 2");
    QByteArray manyLines;
    // The loop includes MaxLineCount itself and so writes one line more than the limit allows.
    for (qsizetype line = 0; line <= MaxLineCount; ++line)
        manyLines += "c\n";
    QTest::addRow("one line beyond the line count") << std::optional(manyLines) << QStringLiteral("Too many lines");
}

void TestFileCheck::unreadableFileGivesTheBoxText()
{
    QFETCH(std::optional<QByteArray>, content);
    QFETCH(QString, reasonBegins);
    const QString fileName = QStringLiteral("vetted.txt");
    // The file object ends with this block, which closes the file and writes it out before it is
    // read below.
    if (content) {
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(*content), content->size());
    }

    // If reading does not throw, this stays empty and the check for the reason fails, so no
    // separate test for the exception is needed.
    QString boxText;
    try {
        ReadLinesFile(fileName); // as the answer boxes are filled
    } catch (const EFOpenError &error) {
        boxText = error.message();
    }
    // The reason must follow directly after the closing quotation mark and the full stop, so a
    // match elsewhere in the message does not count.
    QVERIFY2(boxText.contains(QStringLiteral("\". ") + reasonBegins), qPrintable(boxText));

    const TFileCheck check = CheckDataFile(fileName, 22);
    QVERIFY(!check.Readable);
    // The key has 22 lines, yet an unreadable file is not also reported for too few lines: there
    // is one problem, and its detail is the very text the box shows.
    QCOMPARE(check.Problems.size(), std::size_t(1));
    QCOMPARE(check.Problems[0].Kind, FileProblemKind::Unreadable);
    QCOMPARE(check.Problems[0].Detail, boxText);
}

void TestFileCheck::shippedFilesHaveNoProblems()
{
    // The data folder comes from the build as a macro. Changing to it leaves the temporary folder
    // that init entered, so the bare names below refer to the real files.
    QVERIFY(QDir::setCurrent(QStringLiteral(TYVOREL_DATA_DIR)));
    for (const char *name : {"TyvorObsahCombo.txt", "TyvorelNapoveda.txt", "StPoleInstr.txt"}) {
        // Only the list of commands has a key of 22 lines. The other two are shown as texts, where
        // blank or repeated lines are in order.
        const bool commandList = qstrcmp(name, "TyvorObsahCombo.txt") == 0;
        const TFileCheck check = CheckDataFile(QString::fromLatin1(name), commandList ? 22 : 0);
        QVERIFY2(check.Readable && check.Problems.empty(), name);
        QCOMPARE(check.Encoding, TextEncoding::Utf8WithMark);
    }
}

// This main creates a core application object but needs no display, so the test also runs where
// there is no graphical session.
QTEST_GUILESS_MAIN(TestFileCheck)
#include "tst_filecheck.moc"
