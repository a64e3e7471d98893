// SPDX-License-Identifier: GPL-3.0-or-later
// The window's frame where no X11 window manager is asked: the platform itself knows it.
#include "WindowFrame.h"

#include <QObject>
#include <QWindow>

std::optional<QMargins> FrameBeforeFirstShow(QWindow &window)
{
    window.create();
    return window.frameMargins();
}

std::optional<QMargins> FrameOnceFramed(QWindow &window, bool)
{
    return window.frameMargins();
}

std::unique_ptr<QObject> WatchFraming(QWindow &, std::function<void()>)
{
    // Never waited for: the frame is known before the first showing.
    return nullptr;
}
