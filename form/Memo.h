// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>

#include <optional>

// A multi-line text area that a text file can be loaded into.
class TMemo : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;

    // Line breaks as CR LF, the text exactly as stored (no blanks for no-break spaces).
    QString Text() const;
    // Whether Text() would equal text, found without making Text().
    bool Shows(QStringView text) const;
    // Replaces the whole text, caret and view at its start, nothing to undo.
    void SetText(const QString &text);
    // The text of the data file fileName, its line breaks made CR LF, in place of the whole
    // text; when it equals Text(), the area is left untouched (scroll position and caret stay).
    // Throws EFOpenError, naming the file, when it cannot be read or memory runs out on the way;
    // the area then keeps what it held.
    void LoadFromFile(const QString &fileName);
    // One more line at the end, as appendPlainText adds it.
    void AppendLine(const QString &line);

    // In between, SetText and AppendLine change what Text() gives at once, and the area shows
    // the outcome in one update at the end: a long line is laid out once, not once or twice
    // for every line that follows it. The view then shows the end, as appending does.
    void BeginBatch();
    void EndBatch();

    // A batch for as long as it lives, ended on every way out of the scope.
    class Batch
    {
    public:
        explicit Batch(TMemo &memo) : m_memo(memo) { m_memo.BeginBatch(); }
        ~Batch() { m_memo.EndBatch(); }
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        TMemo &m_memo;
    };

    // A stretch longer than this without a blank or a line break is no word, and while the
    // text holds one, lines break anywhere rather than at word boundaries: Qt measures the
    // rest of a word again for every line it breaks off it, so a word of n characters costs
    // n² (a 1 MB one held the window for minutes), and a word this long spans some seventeen
    // lines, broken anywhere by either rule.
    static constexpr qsizetype LongestWrappedWord = 1024;

private:
    // Lines are separated by LF.
    void ReplaceText(const QString &lines);

    bool m_batching = false;
    std::optional<QString> m_pendingLines;
    bool m_appendedInBatch = false;
};
