// SPDX-License-Identifier: GPL-3.0-or-later
#include "FontFaces.h"

TFontFaces FontFacesFor(const QString &family)
{
    // Microsoft Sans Serif is Tahoma's narrower forerunner, Arial and Liberation Sans come
    // close to its width; DejaVu Sans is wider but on every Linux desktop. Liberation Mono
    // has Courier New's metrics; Wine's own Courier is fixed-pitch too.
    if (family.compare(QLatin1String("Tahoma"), Qt::CaseInsensitive) == 0)
        return {{family, QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Segoe UI"), QStringLiteral("Arial"),
                 QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")},
                QFont::SansSerif};
    if (family.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0)
        return {{family, QStringLiteral("Liberation Mono"), QStringLiteral("Cousine"),
                 QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Consolas"), QStringLiteral("Lucida Console"),
                 QStringLiteral("Courier")},
                QFont::TypeWriter};
    return {{family}, QFont::AnyStyle};
}

void SetFontFaces(QFont &font, const TFontFaces &faces)
{
    font.setFamilies(faces.Families);
    font.setStyleHint(faces.Kind);
}
