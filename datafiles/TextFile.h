// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "OpenError.h"
#include "TextDecoding.h"

#include <QString>
#include <QStringList>

// Reads the whole file under a shared lock and decodes it; throws EFOpenError when the file
// cannot be opened, locked or read. Never waits: a file another program holds locked
// exclusively fails, and so does a FIFO with a writer but no data (one without a writer is empty).
QString ReadTextFile(const QString &fileName);

// Small targets the window adapts its controls to, so this layer needs no widget.
class ItemListTarget {
public:
    virtual ~ItemListTarget() = default;
    // Empties the list and appends every item with one redraw.
    virtual void ReplaceItems(const QStringList &items) = 0;
};

// Text() gives the line breaks as CR LF; SetText replaces the whole text in one step.
class MemoTarget {
public:
    virtual ~MemoTarget() = default;
    virtual QString Text() const = 0;
    virtual void SetText(const QString &text) = 0;
};

// Neither load touches its target when ReadTextFile throws.
void LoadListFromFile(ItemListTarget &list, const QString &fileName);
// SetText only when the text, its line breaks made CR LF, differs from Text().
void LoadMemoFromFile(MemoTarget &memo, const QString &fileName);
