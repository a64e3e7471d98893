// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The X11 side of WindowFrame.h, for windows of Qt's xcb platform only.

#include <QMargins>

#include <functional>
#include <memory>
#include <optional>

class QObject;
class QWindow;

#if TYVOREL_WITH_XCB
std::optional<QMargins> X11FrameBeforeFirstShow(QWindow &window);
std::optional<QMargins> X11FrameOnceFramed(QWindow &window, bool stopWaitingForStatement);
std::unique_ptr<QObject> X11WatchFraming(QWindow &window, std::function<void()> changed);
#else
inline std::optional<QMargins> X11FrameBeforeFirstShow(QWindow &)
{
    return std::nullopt;
}
inline std::optional<QMargins> X11FrameOnceFramed(QWindow &, bool)
{
    return std::nullopt;
}
inline std::unique_ptr<QObject> X11WatchFraming(QWindow &, std::function<void()>)
{
    return nullptr;
}
#endif
