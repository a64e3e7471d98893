// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>

class QWindow;

// The frame the desktop will put around a window that is about to be shown for the
// first time, so that its outer size and place can be decided before it is mapped,
// instead of being corrected afterwards in a race with the window manager. Under X11 the
// window manager is asked for its estimate (_NET_REQUEST_FRAME_EXTENTS); elsewhere the
// platform already knows it. None when there is no frame or nobody can tell.
QMargins FrameBeforeFirstShow(QWindow &window);
