// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileCheck.h"
#include "LineWalk.h"
#include "OpenError.h"
#include "SystemFile.h"
#include "TextFile.h"

#include <QByteArrayView>
#include <QtEndian>

#include <algorithm>
#include <new>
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
    for (qsizetype i = 0; i < size; ++i) {
        if (QChar::isHighSurrogate(units[i]) && i + 1 < size && QChar::isLowSurrogate(units[i + 1]))
            ++i;
        else if (QChar::isSurrogate(units[i]))
            return true;
    }
    return false;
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
        if (encoding == TextEncoding::Utf16BigEndian)
            qFromBigEndian<quint16>(bytes.data() + 2, count, units.data());
        else
            qFromLittleEndian<quint16>(bytes.data() + 2, count, units.data());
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

// typed holds the typed forms of the lines before this one and of this one.
void CheckKeyLine(TFileCheck &check, int index, const QStringList &typed)
{
    const QString &line = check.Lines[index];
    const int lineNumber = index + 1;
    if (line.trimmed().isEmpty()) {
        check.Problems.push_back({FileProblemKind::BlankLine, lineNumber, 0, {}});
        return;
    }
    if (line.front().isSpace())
        check.Problems.push_back({FileProblemKind::LeadingBlanks, lineNumber, 0, {}});
    if (line.back().isSpace())
        check.Problems.push_back({FileProblemKind::TrailingBlanks, lineNumber, 0, {}});
    if (const THiddenCharacter hidden = FirstHiddenCharacter(line); hidden.Character != 0)
        check.Problems.push_back({hidden.Trailing ? FileProblemKind::TrailingHidden : FileProblemKind::HiddenCharacter,
                                  lineNumber,
                                  0,
                                  {},
                                  hidden.Character,
                                  hidden.Column});
    // Two lines a student types alike are one answer: typing selects the first item equal
    // to the text in any letter case. And typing completes the text to the first item that
    // begins with it, in any case, so an earlier line that begins with this one takes its place.
    // Both are named where a line that begins with it comes before the one it repeats: the
    // repeat makes the key ambiguous, the completion decides what typing selects.
    if (typed[index].isEmpty())
        return;
    int same = -1;
    int completes = -1;
    for (int earlier = 0; earlier < index && same < 0; ++earlier) {
        if (typed[earlier].compare(typed[index], Qt::CaseInsensitive) == 0)
            same = earlier;
        else if (completes < 0 && check.Lines[earlier].startsWith(typed[index], Qt::CaseInsensitive))
            completes = earlier;
    }
    if (same >= 0)
        check.Problems.push_back(
            {typed[same] == typed[index] ? FileProblemKind::RepeatedLine : FileProblemKind::CaseVariant,
             lineNumber,
             same + 1,
             {}});
    if (completes >= 0)
        check.Problems.push_back({FileProblemKind::CompletesToEarlier, lineNumber, completes + 1, {}});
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
    for (int index = 0; index < checked; ++index) {
        typed.append(TypedForm(check.Lines[index]));
        CheckKeyLine(check, index, typed);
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
        const QString text = DecodeText(bytes, encoding);
        // A file the window refuses for its lines is refused here too, in the box's words.
        RequireLineLimits(fileName, text);
        check.Readable = true;
        check.Encoding = encoding;
        CheckText(check, bytes, text, keyLines);
    } catch (const EFOpenError &error) {
        check.Problems = {{FileProblemKind::Unreadable, 0, 0, error.message()}};
    } catch (const std::bad_alloc &) {
        check.Readable = false;
        check.Lines.clear();
        check.Problems = {{FileProblemKind::Unreadable, 0, 0, OpenErrorMessage(check.Path, OutOfMemoryReason())}};
    }
    return check;
}
