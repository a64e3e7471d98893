// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QRect>

#include <functional>
#include <optional>

class QWidget;

// Where the window opens, decided in one place: its outer size, centred on the desktop,
// the frame the window manager puts around it, and what happens when the screen is
// smaller than the window.

// Shows a window for the first time with this outer size (frame and title bar included; an
// invalid size keeps the client area's size),
// centred on the desktop of all monitors. `show` is the window's own showing. Where the
// frame cannot be known before the showing, the window is corrected once, as soon as it is.
// Where the screen is smaller than the window, the client area scrolls over the layout and
// `scrolled` hears where the layout's origin now stands in the client area.
void ShowPlaced(QWidget &window, QSize outerSize, const std::function<void()> &show,
                const std::function<void(QPoint)> &scrolled);

// The client area's size the window's controls are laid out for: larger than the client
// area where that scrolls over them, otherwise the client area's own.
QSize LaidOutSize(const QWidget &window);

// Where a window of this outer size stands centred on the desktop of all monitors,
// never left of or above its edges.
QPoint CentredOnDesktop(const QRect &desktop, QSize outerSize);

// The frame's place and size: centred on the desktop, no larger than the area a window
// manager leaves for windows, and inside that area. Where only the height is cut, the
// frame is wider by barWidth (a vertical scroll bar's), as far as that area allows.
QRect FirstFrameGeometry(const QRect &desktop, const QRect &available, QSize outerSize, int barWidth);

// A frame as trusted: non-negative sides that together leave room on the screen;
// anything else counts as no frame.
QMargins SaneFrame(const QMargins &frame, QSize screen);

// The client area inside a frame of this geometry, for a frame already found sane.
QRect ClientGeometry(const QRect &frameGeometry, const QMargins &frame);
