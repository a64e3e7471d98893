// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>

#include <functional>
#include <memory>
#include <optional>

class QObject;
class QWindow;

// The frame the desktop puts around a top-level window, as far as the platform can tell.
// Under X11 the window manager is asked (WindowFrameX11.cpp); elsewhere the platform itself
// knows it (WindowFrameQt.cpp, and WindowFrameX11.cpp off the xcb platform). Sizes are the
// window's logical pixels and not yet checked for sanity.

// The frame of a window about to be shown for the first time, so that its outer size and
// place can be decided before it is mapped. None when nobody can tell in time.
std::optional<QMargins> FrameBeforeFirstShow(QWindow &window);

// The frame of a shown window once its frame is in place; none while it is not yet. A window
// manager that promises to state its frames is waited for unless `stopWaitingForStatement`.
std::optional<QMargins> FrameOnceFramed(QWindow &window, bool stopWaitingForStatement);

// Calls `changed` from the event loop whenever the window's frame may have come into place,
// for as long as the returned object lives. Null where FrameBeforeFirstShow always answers,
// so that nothing waits for the frame.
std::unique_ptr<QObject> WatchFraming(QWindow &window, std::function<void()> changed);
