// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the X11 side of WindowFrame.h (WindowFrameX11.cpp) reads from the window manager.

#include <QMargins>
#include <QMarginsF>

#include <cstdint>

// A frame as an X11 window manager states it (_NET_FRAME_EXTENTS: left, right, top, bottom),
// in the window's logical pixels; values beyond int come out negative and so not sane.
inline QMargins FrameFromExtents(const std::uint32_t (&extents)[4], double devicePixelRatio)
{
    // Wrapped, as C++20 defines it: a value past int's top turns negative.
    const auto side = [](std::uint32_t value) { return static_cast<int>(value); };
    const QMargins frame(side(extents[0]), side(extents[2]), side(extents[1]), side(extents[3]));
    if (devicePixelRatio <= 0)
        return frame;
    // The window manager counts device pixels; the window's geometry is logical.
    return (QMarginsF(frame) / devicePixelRatio).toMargins();
}
