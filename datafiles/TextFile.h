// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "OpenError.h"
#include "TextDecoding.h"

#include <QString>
#include <QStringList>

// The most bytes a data file may hold. The drill's own files are a few kilobytes; a help text
// of this size is already some 600,000 lines, and the report area needs about eight times a
// file's size in memory, so the bound keeps a wrong file from taking the machine's memory and
// the window for more than a few seconds.
inline constexpr qint64 MaxDataFileSize = 64 * 1024 * 1024;

// Reads the whole file under a shared lock and decodes it; throws EFOpenError when the file
// cannot be opened, locked or read, is no regular file or FIFO (a device, a socket), holds
// more than sizeLimit bytes, or when memory runs out while it is loaded. Never waits: a file
// another program holds locked exclusively fails, and so does a FIFO with a writer but no data
// (one without a writer is empty).
QString ReadTextFile(const QString &fileName, qint64 sizeLimit = MaxDataFileSize);

// Small targets the window adapts its controls to, so this layer needs no widget.
class ItemListTarget
{
public:
    virtual ~ItemListTarget() = default;
    // Empties the list and appends every item with one redraw.
    virtual void ReplaceItems(const QStringList &items) = 0;
};

// Text() gives the line breaks as CR LF; SetText replaces the whole text in one step.
class MemoTarget
{
public:
    virtual ~MemoTarget() = default;
    virtual QString Text() const = 0;
    virtual void SetText(const QString &text) = 0;
};

// Neither load touches its target when ReadTextFile throws; running out of memory while
// the target is filled is reported as an open error that names the file, too.
void LoadListFromFile(ItemListTarget &list, const QString &fileName);
// SetText only when the text, its line breaks made CR LF, differs from Text().
void LoadMemoFromFile(MemoTarget &memo, const QString &fileName);
