// SPDX-License-Identifier: GPL-3.0-or-later
#include "Memo.h"

#include "TextFile.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <cstdlib>
#include <new>
#include <utility>

namespace {

bool HasStretchLongerThan(QStringView text, qsizetype longest)
{
    qsizetype stretch = 0;
    for (const QChar character : text) {
        switch (character.unicode()) {
        case u' ':
        case u'\t':
        case u'\n':
        case u'\r':
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator:
            stretch = 0;
            break;
        default:
            if (++stretch > longest)
                return true;
        }
    }
    return false;
}

QTextOption::WrapMode WrapModeFor(QStringView text)
{
    return HasStretchLongerThan(text, TMemo::LongestWrappedWord) ? QTextOption::WrapAnywhere
                                                                 : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

} // namespace

// Both conversions walk the text once: QString::replace moves the whole tail for every
// thousand matches, which takes seconds on a help file of a million lines.

QString TMemo::Text() const
{
    // The document separates its lines by U+2029, a batch by LF; neither holds the other.
    const QString raw = m_pendingLines ? *m_pendingLines : document()->toRawText();
    QString text;
    text.reserve(raw.size() + raw.size() / 16);
    for (const QChar character : raw) {
        if (character == QChar::ParagraphSeparator || character == u'\n')
            text += u"\r\n";
        else
            text += character;
    }
    return text;
}

void TMemo::SetText(const QString &text)
{
    QString lines(text.size(), Qt::Uninitialized);
    QChar *end = lines.data();
    for (qsizetype position = 0; position < text.size(); ++position) {
        if (text[position] == u'\r' && position + 1 < text.size() && text[position + 1] == u'\n')
            continue;
        *end++ = text[position];
    }
    lines.truncate(end - lines.constData());
    if (m_batching) {
        m_pendingLines = std::move(lines);
        m_appendedInBatch = false;
        return;
    }
    ReplaceText(lines);
}

bool TMemo::Shows(QStringView text) const
{
    // Line by line against what the area holds, so that no copy of a large text is made.
    qsizetype position = 0;
    const auto matches = [&](QStringView line, bool last) {
        if (text.size() - position < line.size() || text.sliced(position, line.size()) != line)
            return false;
        position += line.size();
        if (last)
            return position == text.size();
        if (!text.sliced(position).startsWith(u"\r\n"))
            return false;
        position += 2;
        return true;
    };
    if (m_pendingLines) {
        QStringView rest = *m_pendingLines;
        for (qsizetype end = rest.indexOf(u'\n'); end >= 0; end = rest.indexOf(u'\n')) {
            if (!matches(rest.first(end), false))
                return false;
            rest = rest.sliced(end + 1);
        }
        return matches(rest, true);
    }
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        if (!matches(block.text(), !block.next().isValid()))
            return false;
    return true;
}

void TMemo::LoadFromFile(const QString &fileName)
{
    const QString text = ReadMemoText(fileName);
    ReportingOutOfMemory(fileName, [&] {
        // Setting an equal text would only lose the scroll position and caret.
        if (!Shows(text))
            SetText(text);
    });
}

void TMemo::AppendLine(const QString &line)
{
    if (m_batching && m_pendingLines) {
        // appendPlainText puts a line into an empty area without a break before it.
        if (!m_pendingLines->isEmpty())
            *m_pendingLines += u'\n';
        *m_pendingLines += line;
        m_appendedInBatch = true;
        return;
    }
    // Outside a batch, or in one that has set no text yet: the line goes straight in.
    if (wordWrapMode() != QTextOption::WrapAnywhere && WrapModeFor(line) == QTextOption::WrapAnywhere)
        setWordWrapMode(QTextOption::WrapAnywhere);
    appendPlainText(line);
}

void TMemo::BeginBatch()
{
    m_batching = true;
}

void TMemo::EndBatch()
{
    m_batching = false;
    if (!m_pendingLines)
        return;
    const QString lines = *std::exchange(m_pendingLines, std::nullopt);
    ReplaceText(lines);
    if (std::exchange(m_appendedInBatch, false) && isVisible())
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

namespace {

// Qt builds its text document without exceptions, and in a release build an allocation that
// fails there is not checked: the document goes on with a null pointer and the program ends in
// SIGSEGV (QFragmentMapData, inserting a block). So the room a text's document takes, some four
// times the text, is asked for first: where it is not there, memory runs out here, as an
// exception that names the file, before Qt has begun. Through a volatile pointer, which the
// compiler cannot drop as an allocation nobody uses.
void RequireRoomForDocument(qsizetype units)
{
    void *(*volatile allocate)(std::size_t) = &std::malloc;
    void *const room = allocate(std::size_t(units) * 4 * sizeof(QChar) + (std::size_t(1) << 20));
    if (room == nullptr)
        throw std::bad_alloc();
    std::free(room);
}

} // namespace

void TMemo::ReplaceText(const QString &lines)
{
    RequireRoomForDocument(lines.size());
    // setPlainText would do, but it lays a new text out twice, which a line of a megabyte
    // makes felt; one edit of the document lays it out once.
    QTextDocument *const memoDocument = document();
    const bool undoRedo = memoDocument->isUndoRedoEnabled();
    memoDocument->setUndoRedoEnabled(false); // as after setPlainText: the old text is gone for good
    QTextCursor cursor(memoDocument);
    cursor.select(QTextCursor::Document);
    const QTextOption::WrapMode mode = WrapModeFor(lines);
    if (wordWrapMode() != mode) {
        // Switched while the area is empty, so that neither text is laid out in the other mode.
        cursor.removeSelectedText();
        setWordWrapMode(mode);
    }
    cursor.beginEditBlock();
    cursor.insertText(lines);
    cursor.endEditBlock();
    memoDocument->setUndoRedoEnabled(undoRedo);
    setTextCursor(QTextCursor(memoDocument));
}
