// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileCheck.h"
#include "LineWalk.h"
#include "OpenError.h"
#include "SystemFile.h"
#include "TextFile.h"

#include <QByteArrayView>

#include <algorithm>
#include <string>
#include <utility>

namespace {

// The lines of the units before the first NUL, as start and length, by the same rule as
// SplitLines.
template <typename Unit>
std::vector<std::pair<qsizetype, qsizetype>> LineSpans(const Unit *units, qsizetype size)
{
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    ForEachLine(units, size, [&](qsizetype start, qsizetype length) { spans.emplace_back(start, length); });
    return spans;
}

bool HasLoneSurrogate(const char16_t *units, qsizetype size)
{
    bool found = false;
    ForEachLoneSurrogate(units, size, [&found](qsizetype) { found = true; });
    return found;
}

// The lines whose bytes the decoder had to replace. Line breaks and NUL are single units in
// every encoding read here and never inside a sequence, so the raw units split into the
// same lines as the decoded text; a literal U+FFFD in a well-formed file is not counted.
std::vector<int> LinesWithInvalidSequences(QByteArrayView bytes, TextEncoding encoding)
{
    std::vector<int> lines;
    switch (encoding) {
    case TextEncoding::Utf8WithMark: {
        const QByteArrayView body = bytes.sliced(3);
        const auto spans = LineSpans(body.data(), body.size());
        for (std::size_t i = 0; i < spans.size(); ++i)
            if (!body.sliced(spans[i].first, spans[i].second).isValidUtf8())
                lines.push_back(int(i) + 1);
        break;
    }
    case TextEncoding::Utf16LittleEndian:
    case TextEncoding::Utf16BigEndian: {
        const qsizetype count = (bytes.size() - 2) / 2;
        std::u16string units(std::size_t(count), u'\0');
        CopyUtf16Units(bytes.sliced(2), encoding == TextEncoding::Utf16BigEndian, units.data());
        const auto spans = LineSpans(units.data(), count);
        for (std::size_t i = 0; i < spans.size(); ++i)
            if (HasLoneSurrogate(units.data() + spans[i].first, spans[i].second))
                lines.push_back(int(i) + 1);
        // An odd last byte, a copy cut short, ends the text as U+FFFD: on the last line, or on
        // a line of its own after a final break. After a NUL it is never shown.
        const bool oddByte = (bytes.size() - 2) % 2 != 0;
        if (oddByte && std::find(units.begin(), units.end(), u'\0') == units.end()) {
            const bool afterBreak = count > 0 && (units.back() == u'\r' || units.back() == u'\n');
            const int line = int(spans.size()) + (afterBreak || count == 0 ? 1 : 0);
            if (lines.empty() || lines.back() != line)
                lines.push_back(line);
        }
        break;
    }
    case TextEncoding::Utf8WithoutMark: // chosen only when every byte is well-formed
    case TextEncoding::AnsiCodePage:    // every byte stands for a character
        break;
    }
    return lines;
}

// The line a NUL at this offset of the text falls in: the one it ends, or a new one when it
// comes right after a break.
int LineOfOffset(QStringView text, qsizetype offset)
{
    const QStringView before = text.first(offset);
    const int complete = int(SplitLines(before).size());
    const bool startsLine = before.isEmpty() || before.endsWith(u'\r') || before.endsWith(u'\n');
    return startsLine ? complete + 1 : complete;
}

int FirstLineWithHighBytes(QByteArrayView bytes)
{
    const auto spans = LineSpans(bytes.data(), bytes.size());
    for (std::size_t i = 0; i < spans.size(); ++i)
        for (const char byte : bytes.sliced(spans[i].first, spans[i].second))
            if (uchar(byte) >= 0x80)
                return int(i) + 1;
    return 0;
}

// Not seen, or not what a keyboard types where it stands: format characters (U+FEFF, the
// zero-width ones, direction marks, the soft hyphen), control characters (a tab within the
// line), line and paragraph separators, and spaces other than the space bar's (a no-break
// space pasted from a word processor looks like one).
bool IsHiddenCharacter(char32_t character)
{
    switch (QChar::category(character)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    case QChar::Separator_Space:
        return character != U' ';
    default:
        return false;
    }
}

struct THiddenCharacter
{
    char32_t Character = 0;
    int Column = 0;
    // Only hidden characters and blanks follow it, after at least one character that is seen:
    // the box completes the typed command to the line.
    bool Trailing = false;
};

// The first hidden character within the blanks around the command, with its column in the line.
THiddenCharacter FirstHiddenCharacter(const QString &line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && line[begin].isSpace())
        ++begin;
    while (end > begin && line[end - 1].isSpace())
        --end;
    const QList<uint> command = QStringView(line).sliced(begin, end - begin).toUcs4();
    const int before = int(QStringView(line).first(begin).toUcs4().size());
    for (qsizetype index = 0; index < command.size(); ++index) {
        if (!IsHiddenCharacter(command[index]))
            continue;
        const bool onlyHiddenAfter = std::all_of(command.begin() + index, command.end(), [](uint character) {
            return IsHiddenCharacter(character) || QChar::isSpace(character);
        });
        return {command[index], before + int(index) + 1, index > 0 && onlyHiddenAfter};
    }
    return {};
}

// What a keyboard types: printable ASCII, and letters of the Latin script with their diacritics
// in composed form (Czech and Slovak names, "ß", "ı"). Not a look-alike of another script, a
// full-width or other compatibility form, a combining mark left over, a symbol or a noncharacter.
bool IsTypedCharacter(char32_t character)
{
    if (character >= 0x20 && character < 0x7F)
        return true;
    if (!QChar::isLetter(character) || QChar::script(character) != QChar::Script_Latin)
        return false;
    const QChar::Decomposition tag = QChar::decompositionTag(character);
    return tag == QChar::NoDecomposition || tag == QChar::Canonical;
}

// What a student types for a line: what the box shows, without the blanks around it and
// without the characters that are not seen.
QString TypedForm(const QString &line)
{
    QString typed;
    for (const char32_t character : line.trimmed().toUcs4())
        if (!IsHiddenCharacter(character))
            typed += QString::fromUcs4(&character, 1);
    return typed;
}

// The item an answer box chooses when typed is typed into it: the box completes the text inline
// to the first item that begins with it, in any letter case, and then takes the first item equal
// to what it shows, in any letter case. -1 for none.
int ItemChosenByTyping(const QStringList &items, const QString &typed)
{
    QString shown = typed;
    for (const QString &item : items)
        if (item.startsWith(typed, Qt::CaseInsensitive)) {
            shown = typed + item.sliced(typed.size());
            break;
        }
    for (qsizetype index = 0; index < items.size(); ++index)
        if (items[index].compare(shown, Qt::CaseInsensitive) == 0)
            return int(index);
    return -1;
}

void NameUntypedCharacters(TFileCheck &check, int index)
{
    const QString &line = check.Lines[index];
    qsizetype begin = 0;
    while (begin < line.size() && line[begin].isSpace())
        ++begin;
    const int before = int(QStringView(line).first(begin).toUcs4().size());
    const QList<uint> command = QStringView(line).sliced(begin).trimmed().toUcs4();
    for (qsizetype position = 0; position < command.size(); ++position)
        if (!IsTypedCharacter(command[position]) && !IsHiddenCharacter(command[position]))
            check.Problems.push_back(
                {FileProblemKind::UntypedCharacter, index + 1, 0, {}, command[position], before + int(position) + 1});
}

// typed holds the typed forms of all lines.
void CheckKeyLine(TFileCheck &check, int index, const QStringList &typed)
{
    const QString &line = check.Lines[index];
    const int lineNumber = index + 1;
    if (line.trimmed().isEmpty()) {
        check.Problems.push_back({FileProblemKind::BlankLine, lineNumber, 0, {}});
        return;
    }
    NameUntypedCharacters(check, index);
    const int chosen = typed[index].isEmpty() ? -1 : ItemChosenByTyping(check.Lines, typed[index]);
    if (line.front().isSpace())
        check.Problems.push_back({FileProblemKind::LeadingBlanks, lineNumber, 0, {}});
    // The blanks and the unseen characters after the command are completed by the box: they
    // are named so where that makes typing choose this line, and otherwise by what it chooses.
    if (line.back().isSpace() && chosen == index)
        check.Problems.push_back({FileProblemKind::TrailingBlanks, lineNumber, 0, {}});
    if (const THiddenCharacter hidden = FirstHiddenCharacter(line);
        hidden.Character != 0 && (!hidden.Trailing || chosen == index))
        check.Problems.push_back({hidden.Trailing ? FileProblemKind::TrailingHidden : FileProblemKind::HiddenCharacter,
                                  lineNumber,
                                  0,
                                  {},
                                  hidden.Character,
                                  hidden.Column});
    if (chosen < 0 || chosen == index)
        return;
    // Typing the command as it reads chooses another line: say why.
    FileProblemKind kind = FileProblemKind::CompletesToOther;
    if (typed[chosen] == typed[index])
        kind = FileProblemKind::RepeatedLine;
    else if (typed[chosen].compare(typed[index], Qt::CaseInsensitive) == 0)
        kind = FileProblemKind::CaseVariant;
    check.Problems.push_back({kind, lineNumber, chosen + 1, {}});
}

// text is bytes decoded in check.Encoding.
void CheckText(TFileCheck &check, QByteArrayView bytes, const QString &text, int keyLines)
{
    check.Lines = SplitLines(text);

    const qsizetype nul = text.indexOf(u'\0');
    if (nul >= 0)
        check.Problems.push_back({FileProblemKind::Nul, LineOfOffset(text, nul), 0, {}});
    for (const int line : LinesWithInvalidSequences(bytes, check.Encoding))
        check.Problems.push_back({FileProblemKind::InvalidSequence, line, 0, {}});
    if (check.Encoding == TextEncoding::AnsiCodePage) {
        // Bytes after a NUL are never shown, so they are not the teacher's concern here.
        const QByteArrayView shown = nul >= 0 ? bytes.first(nul) : bytes;
        if (const int line = FirstLineWithHighBytes(shown))
            check.Problems.push_back({FileProblemKind::AnsiCodePageLetters, line, 0, {}});
    }

    if (keyLines <= 0)
        return;
    if (check.Lines.size() < keyLines)
        check.Problems.push_back({FileProblemKind::TooFewLines, 0, 0, {}});
    const int checked = std::min(keyLines, int(check.Lines.size()));
    QStringList typed;
    for (const QString &line : std::as_const(check.Lines))
        typed.append(TypedForm(line));
    for (int index = 0; index < checked; ++index)
        CheckKeyLine(check, index, typed);
    // An item beyond the key that reads as a command of the key is never the right answer, even
    // picked from the list.
    for (qsizetype index = checked; index < check.Lines.size(); ++index) {
        if (typed[index].isEmpty())
            continue;
        for (int key = 0; key < checked; ++key)
            if (typed[key].compare(typed[index], Qt::CaseInsensitive) == 0) {
                check.Problems.push_back({FileProblemKind::RepeatedBeyondKey, int(index) + 1, key + 1, {}});
                break;
            }
    }
}

} // namespace

TFileCheck CheckDataFile(const QString &fileName, int keyLines)
{
    TFileCheck check;
    check.Path = FullPath(fileName);
    try {
        const QByteArray bytes = ReadFileBytes(fileName, MaxDataFileSize);
        TextEncoding encoding = TextEncoding::AnsiCodePage;
        const QString text = DecodeComposed(bytes, encoding);
        // A file the window refuses for its lines is refused here too, in the box's words.
        RequireLineLimits(fileName, text);
        if (keyLines > 0)
            RequireCommandLengths(fileName, SplitLines(text));
        check.Readable = true;
        check.Encoding = encoding;
        CheckText(check, bytes, text, keyLines);
    } catch (const EFOpenError &error) {
        check.Problems = {{FileProblemKind::Unreadable, 0, 0, error.message(), 0, 0, error.reason(), error.ownReason(),
                           error.arguments()}};
    }
    // Memory running out is no problem of the file's: it leaves here, and the check fails.
    return check;
}
