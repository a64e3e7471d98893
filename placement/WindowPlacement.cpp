// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowPlacement.h"

#include "WindowFrame.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

// How long a window manager that promises to state its frames is trusted to do so once the
// window is mapped, before the frame it built is measured instead.
constexpr int StatementWait = 250; // ms
// After this the window stays where it is, however late a frame comes.
constexpr int CorrectionWait = 5000; // ms

QSize SizeOf(const QMargins &frame)
{
    return QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
}

// How wide a vertical scroll bar is, asked of a scroll bar: a style sheet sizes scroll bars
// apart from other widgets, so the same question about the window may answer otherwise.
int BarWidth(const QScrollBar &bar)
{
    return bar.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &bar);
}

// A screen too small for the window: the window is as large as the screen allows, and its
// client area scrolls over the layout. The controls keep their places and sizes relative to
// one another; the client area only shows another part of them.
class ScrolledClient : public QObject
{
public:
    ScrolledClient(QWidget &window, QSize layoutSize, std::function<void(QPoint)> scrolled)
        : QObject(&window),
          m_window(window),
          m_layoutSize(layoutSize),
          m_scrolled(std::move(scrolled)),
          m_horizontal(new QScrollBar(Qt::Horizontal, &window)),
          m_vertical(new QScrollBar(Qt::Vertical, &window))
    {
        for (QScrollBar *bar : {m_horizontal, m_vertical}) {
            bar->setObjectName(bar == m_horizontal ? QStringLiteral("ClientScrollBarH")
                                                   : QStringLiteral("ClientScrollBarV"));
            bar->setFocusPolicy(Qt::NoFocus);
            // The layout is never mirrored, so neither are its bars: under a right-to-left
            // language a mirrored bar would run against the view.
            bar->setLayoutDirection(Qt::LeftToRight);
            bar->setSingleStep(24);
            connect(bar, &QScrollBar::valueChanged, this, &ScrolledClient::ScrollTo);
        }
        window.installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, &ScrolledClient::Reveal);
        Arrange();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &m_window)
            return false;
        if (event->type() == QEvent::Resize)
            Arrange();
        if (event->type() == QEvent::Wheel) {
            ScrollByWheel(*static_cast<QWheelEvent *>(event));
            return true;
        }
        return false;
    }

public:
    QSize LayoutSize() const { return m_layoutSize; }

    void SetLayoutSize(QSize layoutSize)
    {
        m_layoutSize = layoutSize;
        Arrange();
    }

private:
    // Scrolls by what the device reports, as Qt's own scroll bars do: a wheel's notch (120)
    // by as many lines as the desktop asks, a finer wheel or a touchpad by its share of that,
    // parts of a pixel kept until they add up; a device that reports pixels, by those pixels.
    void ScrollByWheel(const QWheelEvent &wheel)
    {
        const QPoint pixels = wheel.pixelDelta();
        const QPoint delta = pixels.isNull() ? wheel.angleDelta() : pixels;
        const bool vertical = std::abs(delta.y()) >= std::abs(delta.x());
        // A plain wheel over a client area that scrolls only sideways scrolls it sideways.
        QScrollBar *bar =
            vertical && (m_vertical->isVisible() || !m_horizontal->isVisible()) ? m_vertical : m_horizontal;
        const int along = vertical ? delta.y() : delta.x();
        // Counted in 120ths of a pixel, so that parts of a pixel add up exactly.
        const qint64 by = pixels.isNull() ? qint64(along) * QApplication::wheelScrollLines() * bar->singleStep()
                                          : qint64(along) * 120;
        qint64 &pending = bar == m_vertical ? m_pendingVertical : m_pendingHorizontal;
        if ((pending < 0 && by > 0) || (pending > 0 && by < 0)) // turned back
            pending = 0;
        pending += by;
        const qint64 whole = pending / 120;
        pending -= whole * 120;
        // Never more than a page at once.
        const int page = bar->pageStep();
        bar->setValue(bar->value() - int(std::clamp<qint64>(whole, -page, page)));
        // Nothing is saved up against an end the view already stands at.
        if ((pending > 0 && bar->value() == bar->minimum()) || (pending < 0 && bar->value() == bar->maximum()))
            pending = 0;
    }

    void Arrange()
    {
        const int thickness = BarWidth(*m_vertical);
        const QSize client = m_window.size();
        bool wide = client.width() < m_layoutSize.width();
        bool tall = client.height() < m_layoutSize.height();
        // A bar takes room from the other direction.
        wide = wide || (tall && client.width() - thickness < m_layoutSize.width());
        tall = tall || (wide && client.height() - thickness < m_layoutSize.height());
        const int shownWidth = client.width() - (tall ? thickness : 0);
        const int shownHeight = client.height() - (wide ? thickness : 0);
        m_horizontal->setRange(0, std::max(0, m_layoutSize.width() - shownWidth));
        m_vertical->setRange(0, std::max(0, m_layoutSize.height() - shownHeight));
        m_horizontal->setPageStep(std::max(1, shownWidth));
        m_vertical->setPageStep(std::max(1, shownHeight));
        m_horizontal->setVisible(wide);
        m_vertical->setVisible(tall);
        if (!wide)
            m_horizontal->setValue(0);
        if (!tall)
            m_vertical->setValue(0);
        PlaceBars();
    }

    void PlaceBars()
    {
        const int thickness = BarWidth(*m_vertical);
        const QSize client = m_window.size();
        const bool both = m_horizontal->isVisible() && m_vertical->isVisible();
        m_horizontal->setGeometry(0, client.height() - thickness, client.width() - (both ? thickness : 0), thickness);
        m_vertical->setGeometry(client.width() - thickness, 0, thickness, client.height() - (both ? thickness : 0));
        m_horizontal->raise();
        m_vertical->raise();
    }

    void ScrollTo()
    {
        const QPoint origin(-m_horizontal->value(), -m_vertical->value());
        const QPoint by = origin - m_origin;
        if (by.isNull())
            return;
        m_origin = origin;
        // The whole client area moves, controls and drawing alike; the bars stay at the edges.
        m_window.scroll(by.x(), by.y());
        PlaceBars();
        if (m_scrolled)
            m_scrolled(m_origin);
    }

    // The control the keyboard moves to is brought into view.
    void Reveal(QWidget *, QWidget *now)
    {
        if (!now || now == &m_window || !m_window.isAncestorOf(now) || now->window() != &m_window)
            return;
        const QRect control(now->mapTo(&m_window, QPoint(0, 0)), now->size());
        const QRect shown(0, 0, m_window.width() - (m_vertical->isVisible() ? m_vertical->width() : 0),
                          m_window.height() - (m_horizontal->isVisible() ? m_horizontal->height() : 0));
        const auto follow = [](QScrollBar *bar, int begin, int end, int shownBegin, int shownEnd) {
            if (end > shownEnd)
                bar->setValue(bar->value() + std::min(end - shownEnd, begin - shownBegin));
            else if (begin < shownBegin)
                bar->setValue(bar->value() - (shownBegin - begin));
        };
        follow(m_horizontal, control.left(), control.right() + 1, shown.left(), shown.right() + 1);
        follow(m_vertical, control.top(), control.bottom() + 1, shown.top(), shown.bottom() + 1);
    }

    QWidget &m_window;
    QSize m_layoutSize;
    std::function<void(QPoint)> m_scrolled;
    QScrollBar *m_horizontal;
    QScrollBar *m_vertical;
    QPoint m_origin;
    // Parts of a pixel the wheel has moved and the view not yet, in 120ths.
    qint64 m_pendingHorizontal = 0;
    qint64 m_pendingVertical = 0;
};

// Where the frame could not be known before the showing: the client area is sized and
// placed once, as soon as the frame is in place, so that the frame stands where it should.
class FrameCorrection : public QObject
{
public:
    FrameCorrection(QWidget &window, QRect frameGeometry, QSize screen, std::function<void(QMargins)> corrected)
        : QObject(&window),
          m_window(window),
          m_frameGeometry(frameGeometry),
          m_screen(screen),
          m_corrected(std::move(corrected))
    {
        QWindow &handle = *window.windowHandle();
        m_watch = WatchFraming(handle, [this] { Correct(); });
        QTimer::singleShot(StatementWait, this, [this] {
            m_stopWaitingForStatement = true;
            Correct();
        });
        QTimer::singleShot(CorrectionWait, this, [this] { Finish(); });
    }

private:
    void Correct()
    {
        if (m_done || !m_window.windowHandle())
            return;
        const std::optional<QMargins> frame = FrameOnceFramed(*m_window.windowHandle(), m_stopWaitingForStatement);
        if (!frame)
            return;
        const QMargins sane = SaneFrame(*frame, m_screen);
        m_window.setGeometry(ClientGeometry(m_frameGeometry, sane));
        if (m_corrected)
            m_corrected(sane);
        Finish();
    }

    void Finish()
    {
        m_done = true;
        m_watch.reset();
        deleteLater();
    }

    QWidget &m_window;
    QRect m_frameGeometry;
    QSize m_screen;
    std::function<void(QMargins)> m_corrected;
    std::unique_ptr<QObject> m_watch;
    bool m_stopWaitingForStatement = false;
    bool m_done = false;
};

} // namespace

void ShowPlaced(QWidget &window, QSize outerSize, const std::function<void()> &show,
                const std::function<void(QPoint)> &scrolled)
{
    // Decided before the window is mapped wherever the platform can tell the frame: a window
    // manager that frames a mapped window and is then asked to move and resize it races the
    // program, and sometimes loses the move or applies it to the wrong size. The native
    // window is made first, so that the platform can be asked about its frame.
    window.winId();
    QWindow &handle = *window.windowHandle();
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        show();
        return;
    }
    const QSize screenSize = screen->virtualSize();
    const std::optional<QMargins> stated = FrameBeforeFirstShow(handle);
    const QMargins frame = SaneFrame(stated.value_or(QMargins()), screenSize);
    // No outer size asked for (construction stopped early): the client area keeps the form's
    // size inside the frame, however large.
    const bool asked = outerSize.isValid();
    if (!asked)
        outerSize = window.size() + SizeOf(frame);
    const int barWidth = BarWidth(QScrollBar(Qt::Vertical, &window));
    const QRect frameGeometry =
        asked ? FirstFrameGeometry(screen->virtualGeometry(), screen->availableVirtualGeometry(), outerSize, barWidth)
              : QRect(CentredOnDesktop(screen->virtualGeometry(), outerSize), outerSize);
    // The client area's own place and size: nothing left for the platform to convert.
    window.setGeometry(ClientGeometry(frameGeometry, frame));

    // The layout was made for the full outer size; where the screen cuts it, it scrolls.
    QPointer<ScrolledClient> scroller;
    const auto layoutFor = [outerSize](const QMargins &around) { return outerSize - SizeOf(around); };
    if (frameGeometry.size() != outerSize)
        scroller = new ScrolledClient(window, layoutFor(frame), scrolled);
    show();

    if (!stated) {
        new FrameCorrection(window, frameGeometry, screenSize, [scroller, layoutFor](QMargins found) {
            if (scroller)
                scroller->SetLayoutSize(layoutFor(found));
        });
        return;
    }
    // A frame the platform knows as soon as the window is shown is drawn by the program's
    // side (Wayland's client-side decorations): the client area is fitted to it before
    // anything is painted. Under X11 it is the stated frame again.
    const QMargins shown = SaneFrame(handle.frameMargins(), screenSize);
    if (!shown.isNull() && shown != frame) {
        window.resize(ClientGeometry(frameGeometry, shown).size());
        if (scroller)
            scroller->SetLayoutSize(layoutFor(shown));
    }
}

QSize LaidOutSize(const QWidget &window)
{
    for (const QObject *child : window.children())
        if (const auto *client = dynamic_cast<const ScrolledClient *>(child))
            return client->LayoutSize();
    return window.size();
}

QPoint CentredOnDesktop(const QRect &desktop, QSize outerSize)
{
    const int left = desktop.left() + desktop.width() / 2 - outerSize.width() / 2;
    const int top = desktop.top() + desktop.height() / 2 - outerSize.height() / 2;
    return QPoint(std::max(left, desktop.left()), std::max(top, desktop.top()));
}

QRect FirstFrameGeometry(const QRect &desktop, const QRect &available, QSize outerSize, int barWidth)
{
    const QRect room = available.isValid() ? available : desktop;
    QSize size = outerSize.boundedTo(room.size());
    // Only the height cut: the vertical bar would take its width from the layout and so bring a
    // horizontal bar as well. The window is as much wider as the room allows instead.
    if (size.height() < outerSize.height() && size.width() == outerSize.width())
        size.setWidth(std::min(outerSize.width() + std::max(barWidth, 0), room.width()));
    const QPoint centred = CentredOnDesktop(desktop, size);
    // Fits, since the size is no larger than the room.
    return QRect(QPoint(std::clamp(centred.x(), room.left(), room.left() + room.width() - size.width()),
                        std::clamp(centred.y(), room.top(), room.top() + room.height() - size.height())),
                 size);
}

QMargins SaneFrame(const QMargins &frame, QSize screen)
{
    const bool negative = frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0;
    if (negative)
        return {};
    // Summed wide: two sides near the top of int overflow it.
    const bool fits =
        qint64(frame.left()) + frame.right() < screen.width() && qint64(frame.top()) + frame.bottom() < screen.height();
    return fits ? frame : QMargins();
}

QRect ClientGeometry(const QRect &frameGeometry, const QMargins &frame)
{
    const QSize size = (frameGeometry.size() - SizeOf(frame)).expandedTo(QSize(1, 1));
    return QRect(frameGeometry.topLeft() + QPoint(frame.left(), frame.top()), size);
}
