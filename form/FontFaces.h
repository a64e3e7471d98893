// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The faces a font of the window's looks for, in order: its own family, then faces of
// similar metrics and the same kind. Without them a system that lacks the family (Wine
// without its fonts, a Windows without Courier New) falls back on its default face, which
// may be a serif one: the instructions then take more lines than their area shows.
struct TFontFaces
{
    QStringList Families;
    QFont::StyleHint Kind = QFont::AnyStyle;
};

// Tahoma's and Courier New's look-alikes; any other family stands alone.
TFontFaces FontFacesFor(const QString &family);

// Sets the font's family with its look-alikes; family() is still the one asked for.
void SetFontFaces(QFont &font, const TFontFaces &faces);
inline void SetFontFamily(QFont &font, const QString &family)
{
    SetFontFaces(font, FontFacesFor(family));
}
