// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>

#include "StoredForm.h"

namespace {

// Debian ships a Tahoma of the same metrics with Wine's fonts, outside fontconfig's folders.
constexpr QLatin1StringView WineTahoma("/usr/share/wine/fonts/tahoma.ttf");

QIcon WindowIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/tyvorel-16.png"));
    icon.addFile(QStringLiteral(":/icons/tyvorel-32.png"));
    return icon;
}

} // namespace

void SetUpApplication()
{
    // Fusion paints a box in its palette's colour on every desktop; native styles may not.
    QApplication::setStyle(QStringLiteral("Fusion"));
    if (!QFontDatabase::hasFamily(StoredForm::FontFamily.toString()))
        QFontDatabase::addApplicationFont(WineTahoma);
    QApplication::setWindowIcon(WindowIcon());
}
