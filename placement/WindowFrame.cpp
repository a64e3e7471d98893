// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFrame.h"

#include "WindowFrameX11.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

namespace {

#if TYVOREL_WITH_XCB
bool OnX11()
{
    // The offscreen platform answers for X11 too, without a connection.
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return QGuiApplication::platformName() == QLatin1String("xcb") && x11 && x11->connection();
}
#else
// Without xcb in the build, the functions below always take their frameMargins or ExposureWatch
// path.
bool OnX11()
{
    return false;
}
#endif

// Elsewhere the frame is known once the window is exposed: Wayland's decorations are drawn
// by the program's own side.
class ExposureWatch : public QObject
{
public:
    ExposureWatch(QWindow &window, std::function<void()> changed) : m_window(&window), m_changed(std::move(changed))
    {
        window.installEventFilter(this);
    }
    ~ExposureWatch() override
    {
        // The QPointer turns null if the window is destroyed first, so the watch may outlive it.
        if (m_window)
            m_window->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Queued with the watch as context, `changed` runs after this event's dispatch, and a call
        // still pending when the watch dies is dropped. Exposes can repeat, so `changed` may run
        // more than once.
        if (watched == m_window && event->type() == QEvent::Expose)
            QMetaObject::invokeMethod(this, m_changed, Qt::QueuedConnection);
        return false;
    }

private:
    QPointer<QWindow> m_window;
    std::function<void()> m_changed;
};

} // namespace

std::optional<QMargins> FrameBeforeFirstShow(QWindow &window)
{
    // Makes the native window without showing it; before that, frameMargins has no platform window
    // to ask and gives zeros.
    window.create();
    if (OnX11())
        return X11FrameBeforeFirstShow(window);
    return window.frameMargins();
}

std::optional<QMargins> FrameOnceFramed(QWindow &window, bool stopWaitingForStatement)
{
    if (OnX11())
        return X11FrameOnceFramed(window, stopWaitingForStatement);
    // Off X11 the flag has no effect: a value is returned at once, even when its margins are zero.
    return window.frameMargins();
}

std::unique_ptr<QObject> WatchFraming(QWindow &window, std::function<void()> changed)
{
    if (OnX11())
        return X11WatchFraming(window, std::move(changed));
    return std::make_unique<ExposureWatch>(window, std::move(changed));
}
