// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "QtConversions.h"
#include "StoredForm.h"
#include "SystemColors.h"

namespace {

// Faces the window needs, where Debian keeps them (cmake/SharedFacts.cmake): a Tahoma of the
// same metrics comes with Wine's fonts, outside fontconfig's folders; Liberation Mono, the
// credit's face, fontconfig finds by itself. A system without fontconfig (the browser, where
// the page writes both files to these places) finds neither.
constexpr std::pair<QStringView, QLatin1StringView> FontFiles[] = {
    {StoredForm::FontFamily, QLatin1StringView(TYVOREL_TAHOMA_FILE)},
    {u"Liberation Mono", QLatin1StringView(TYVOREL_MONO_FONT_FILE)},
};

QIcon BuiltInIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/tyvorel-16.png"));
    icon.addFile(QStringLiteral(":/icons/tyvorel-32.png"));
    return icon;
}

// Hands the application the theme's icon once a window has had its first frame painted,
// or after a moment anyway, for a window that starts minimised and is never exposed.
class ThemeIconOnceShown : public QObject
{
public:
    explicit ThemeIconOnceShown(QWidget &window) : QObject(&window)
    {
        QTimer::singleShot(LatestAfterShowing, this, &ThemeIconOnceShown::Take);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            // Queued, it runs once the exposure has painted the frame and sent it to the display.
            QMetaObject::invokeMethod(this, &ThemeIconOnceShown::Take, Qt::QueuedConnection);
        }
        return false;
    }

private:
    static constexpr int LatestAfterShowing = 1000; // ms

    void Take()
    {
        if (m_taken)
            return;
        m_taken = true;
        QApplication::setWindowIcon(ProgramIcon());
#if defined(__GLIBC__)
        // The theme's index, parsed into a thousand strings and freed again, would
        // otherwise stay resident for good: glibc keeps freed pages for the heap.
        malloc_trim(0);
#endif
        deleteLater();
    }

    bool m_taken = false;
};

// The light palette of the system colours, whatever scheme the desktop has: the answer
// boxes and the instructions area have fixed pale backgrounds, and the decorations fixed
// dark reds, which only dark text and a light window keep readable.
QPalette DrillPalette()
{
    // Fusion's own light palette gives the bevel shades; the named colours are the system's.
    QPalette palette = QApplication::style()->standardPalette();
    const std::pair<QPalette::ColorRole, TColor> systemColours[] = {
        {QPalette::Window, clBtnFace},      {QPalette::WindowText, clWindowText},
        {QPalette::Button, clBtnFace},      {QPalette::ButtonText, clBtnText},
        {QPalette::Base, clWindow},         {QPalette::AlternateBase, clBtnFace},
        {QPalette::Text, clWindowText},     {QPalette::PlaceholderText, clGrayText},
        {QPalette::Highlight, clHighlight}, {QPalette::HighlightedText, clHighlightText},
        {QPalette::ToolTipBase, clInfoBk},  {QPalette::ToolTipText, clInfoText},
    };
    for (const auto &[role, colour] : systemColours)
        palette.setColor(role, ToQColor(colour));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, ToQColor(clGrayText));
    // Every role of every group marked as set, so that nothing falls back to the desktop's
    // scheme when it changes while the program runs.
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colorGroup = QPalette::ColorGroup(group);
            const auto colorRole = QPalette::ColorRole(role);
            palette.setBrush(colorGroup, colorRole, palette.brush(colorGroup, colorRole));
        }
    return palette;
}

} // namespace

void TakeThemeIconOnceShown(QWidget &window)
{
    // Looking the icon up reads the icon theme's whole index (hicolor's has 3800 lines),
    // which the first frame need not wait for: the title bar can take it a moment later.
    if (QWindow *shown = window.windowHandle())
        shown->installEventFilter(new ThemeIconOnceShown(window));
}

QIcon ProgramIcon()
{
    // Installed, the icon theme has it at every size a desktop asks for; run from the
    // build tree, the title bar and task bar sizes are built in.
    return QIcon::fromTheme(QStringLiteral("tyvorel"), BuiltInIcon());
}

void SetUpApplication()
{
    // Fusion paints a box in its palette's colour on every desktop; native styles may not.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(DrillPalette());
    QToolTip::setPalette(DrillPalette());
    for (const auto &[family, file] : FontFiles)
        if (!QFontDatabase::hasFamily(family.toString()))
            QFontDatabase::addApplicationFont(file);
    QApplication::setWindowIcon(BuiltInIcon());
    // Docks and Wayland compositors match the window to its menu entry, and so to its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(TYVOREL_APP_ID));
}
