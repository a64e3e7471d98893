// SPDX-License-Identifier: GPL-3.0-or-later
// The form as the page's own (PageWindow.h). Qt's window manager in the browser draws a title
// bar whose × closes the only window for good and whose drag moves the form off the canvas,
// and lets the window be resized by its edges inside a canvas that keeps its size: the form
// gets none of that, the page draws its title instead. A Tab goes round the form's controls
// as on the desktop, but from the last one (Shift+Tab: the first) the focus goes on to the
// page, which a keyboard user could otherwise never reach again.
#include "PageWindow.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>

#include <emscripten.h>
#include <emscripten/val.h>

#include <memory>

namespace {

QPointer<QWidget> PageWindow;

// The controls a Tab visits in the window, in its order.
QList<QWidget *> TabChain(QWidget &window)
{
    QList<QWidget *> chain;
    for (QWidget *widget = window.nextInFocusChain(); widget && widget != &window;
         widget = widget->nextInFocusChain()) {
        if (widget->window() == &window && (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() &&
            widget->isVisibleTo(&window) && widget->isEnabled())
            chain.append(widget);
    }
    return chain;
}

// The window the keyboard works in now: a box over the form keeps the focus to itself.
QWidget *KeyboardWindow()
{
    if (QApplication::activePopupWidget())
        return nullptr;
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return PageWindow;
}

class TPageKeeper : public QObject
{
public:
    explicit TPageKeeper(QWidget &window) : QObject(&window), m_window(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::Show)
            // Its edges would otherwise resize it inside a canvas that stays as it is.
            m_window.setFixedSize(m_window.size());
        if (event->type() == QEvent::KeyPress && !m_inTab)
            return TabWithinPage(watched, static_cast<QKeyEvent &>(*event));
        return false;
    }

private:
    // Lets Qt take the Tab as always; where that went round from the last control to the
    // first (or back), the focus stays where it was and the page takes it on. True when the
    // event is dealt with.
    bool TabWithinPage(QObject *receiver, const QKeyEvent &key)
    {
        const bool tab = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
        const Qt::KeyboardModifiers others = key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
        QWidget *focus = QApplication::focusWidget();
        QWidget *window = KeyboardWindow();
        if (!tab || others != Qt::NoModifier || !focus || receiver != focus || focus->window() != window ||
            window != PageWindow)
            return false;
        const bool backward = key.key() == Qt::Key_Backtab || key.modifiers().testFlag(Qt::ShiftModifier);
        const QList<QWidget *> chain = TabChain(*window);
        const qsizetype before = chain.indexOf(focus);
        const std::unique_ptr<QKeyEvent> copy(key.clone());
        m_inTab = true;
        QCoreApplication::sendEvent(receiver, copy.get());
        m_inTab = false;
        const qsizetype after = chain.indexOf(QApplication::focusWidget());
        const bool wentRound = before >= 0 && after >= 0 && (backward ? after >= before : after <= before);
        if (wentRound) {
            focus->setFocus(Qt::OtherFocusReason);
            const emscripten::val page = emscripten::val::global("tyvorelPage");
            if (!page.isUndefined() && !page.isNull())
                page.call<void>("focusLeaves", backward);
        }
        return true;
    }

    QWidget &m_window;
    bool m_inTab = false;
};

// The widget under a point of the canvas, in its CSS pixels.
QWidget *WidgetAt(int x, int y)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? QApplication::widgetAt(screen->geometry().topLeft() + QPoint(x, y)) : nullptr;
}

// Whether a scroll area has room to scroll vertically that way (0: either way).
bool CanScroll(const QAbstractScrollArea &area, int downward)
{
    const QScrollBar *bar = area.verticalScrollBar();
    if (!bar || area.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff || bar->maximum() <= bar->minimum())
        return false;
    return downward > 0 ? bar->value() < bar->maximum() : downward < 0 ? bar->value() > bar->minimum() : true;
}

} // namespace

void FitWindowToPage(QWidget &window)
{
    PageWindow = &window;
    // Only the hint: the title and the buttons' hints the window carries would keep Qt's bar.
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    auto *keeper = new TPageKeeper(window);
    window.installEventFilter(keeper);
    qApp->installEventFilter(keeper);
}

// The page's calls (web/tyvorel-page.js).

// After a change of the pixel ratio (a zoom, a pinch): Qt makes its windows' pictures anew at
// the new ratio only where they are painted next, and leaves the rest blank.
extern "C" EMSCRIPTEN_KEEPALIVE void tyvorel_page_repaint()
{
    // Every widget: a window's own update leaves out children that paint themselves opaque.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        window->update();
        for (QWidget *child : window->findChildren<QWidget *>())
            child->update();
    }
}

// The focus comes from the page by Tab (from its end by Shift+Tab): to the first control (the
// last) of the window the keyboard works in.
extern "C" EMSCRIPTEN_KEEPALIVE void tyvorel_page_focus_enters(int fromEnd)
{
    QWidget *window = KeyboardWindow();
    if (!window)
        return;
    const QList<QWidget *> chain = TabChain(*window);
    if (!chain.isEmpty())
        (fromEnd ? chain.last() : chain.first())->setFocus(fromEnd ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

// Whether a control at a point of the canvas uses a wheel turn (wheel nonzero) or a vertical
// swipe there, downward when positive (0: not yet known): an open list under it, a text that can
// scroll that way, and for the wheel the answer box with the focus, which steps through its
// items as on the desktop. Anything else is the page's to scroll.
extern "C" EMSCRIPTEN_KEEPALIVE int tyvorel_page_control_scrolls(int x, int y, int downward, int wheel)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (const QWidget *popup = QApplication::activePopupWidget())
        return screen && popup->frameGeometry().contains(screen->geometry().topLeft() + QPoint(x, y)) ? 1 : 0;
    for (QWidget *widget = WidgetAt(x, y); widget && !widget->isWindow(); widget = widget->parentWidget()) {
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(widget))
            return CanScroll(*area, downward) ? 1 : 0;
        if (wheel && qobject_cast<const QComboBox *>(widget) && widget->hasFocus())
            return 1;
    }
    return 0;
}

// A tap (a touch that neither moved nor lasted as a second finger came) on an answer box
// opens its list, wherever on the box it lands, and the box takes no text from a touch: a
// phone's keyboard would type into it out of order, and the list alone answers. True when
// the tap was taken so; any other tap the page hands on as a click.
extern "C" EMSCRIPTEN_KEEPALIVE int tyvorel_page_tap_opens_list(int x, int y)
{
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return 0;
    for (QWidget *widget = WidgetAt(x, y); widget && !widget->isWindow(); widget = widget->parentWidget()) {
        auto *box = qobject_cast<QComboBox *>(widget);
        if (!box)
            continue;
        if (!box->isEnabled() || !box->isEditable() || box->window() != PageWindow)
            return 0;
        box->setFocus(Qt::MouseFocusReason);
        box->showPopup();
        return 1;
    }
    return 0;
}
