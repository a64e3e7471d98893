// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextFile.h"
#include "OpenError.h"
#include "SystemFile.h"

#include <new>

namespace {

// Memory can run out on a large file; the error then names the file instead of saying only
// "std::bad_alloc". What the load had allocated is freed before the message is built.
template <typename Load>
auto ReportingOutOfMemory(const QString &fileName, Load &&load)
{
    try {
        return load();
    } catch (const std::bad_alloc &) {
        throw EFOpenError(OpenErrorMessage(FullPath(fileName), OutOfMemoryReason()));
    }
}

} // namespace

QString ReadTextFile(const QString &fileName, qint64 sizeLimit)
{
    return ReportingOutOfMemory(fileName, [&] { return DecodeText(ReadFileBytes(fileName, sizeLimit)); });
}

void LoadListFromFile(ItemListTarget &list, const QString &fileName)
{
    const QString text = ReadTextFile(fileName);
    ReportingOutOfMemory(fileName, [&] { list.ReplaceItems(SplitLines(text)); });
}

void LoadMemoFromFile(MemoTarget &memo, const QString &fileName)
{
    const QString text = ReadTextFile(fileName);
    ReportingOutOfMemory(fileName, [&] {
        const QString memoText = NormaliseLineBreaks(text);
        // Setting an equal text would only lose the memo's scroll position and caret.
        if (memoText != memo.Text())
            memo.SetText(memoText);
    });
}
