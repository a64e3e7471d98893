// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFrame.h"

#include <QGuiApplication>
#include <QWindow>

#if TYVOREL_WITH_XCB
#include <QDeadlineTimer>
#include <QThread>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

template <std::size_t Count>
std::array<xcb_atom_t, Count> Atoms(xcb_connection_t *connection, const char *const (&names)[Count])
{
    // All asked before any answer is read: one round trip to the server, not one per name.
    std::array<xcb_intern_atom_cookie_t, Count> cookies;
    for (std::size_t i = 0; i < Count; ++i)
        cookies[i] = xcb_intern_atom(connection, 0, uint16_t(strlen(names[i])), names[i]);
    std::array<xcb_atom_t, Count> atoms;
    for (std::size_t i = 0; i < Count; ++i) {
        const ReplyPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookies[i], nullptr));
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    return atoms;
}

// The 32-bit values of a property, empty when it is not set.
std::optional<std::vector<uint32_t>> Cardinals(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property,
                                               xcb_atom_t type)
{
    const ReplyPointer<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr));
    if (!reply || reply->format != 32 || reply->type != type)
        return std::nullopt;
    const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    return std::vector<uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

QMargins AskWindowManager(xcb_connection_t *connection, xcb_window_t window)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const auto [supported, request, extents] =
        Atoms(connection, {"_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"});
    const auto features = Cardinals(connection, screen->root, supported, XCB_ATOM_ATOM);
    // No window manager, or one that cannot say: the window gets no frame we could know.
    if (!features || std::find(features->begin(), features->end(), request) == features->end())
        return {};

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);

    // The answer is a property on the window; a window manager answers within a few
    // milliseconds, and one that does not is not waited for long.
    const QDeadlineTimer deadline(500);
    do {
        if (const auto values = Cardinals(connection, window, extents, XCB_ATOM_CARDINAL);
            values && values->size() == 4)
            return QMargins(int((*values)[0]), int((*values)[2]), int((*values)[1]), int((*values)[3]));
        QThread::msleep(2);
    } while (!deadline.hasExpired());
    return {};
}

} // namespace
#endif

QMargins FrameBeforeFirstShow(QWindow &window)
{
    window.create();
#if TYVOREL_WITH_XCB
    // The offscreen platform answers for X11 too, without a connection.
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() == QLatin1String("xcb") && x11 && x11->connection())
        // The window manager counts device pixels; the window's geometry is logical.
        return (QMarginsF(AskWindowManager(x11->connection(), xcb_window_t(window.winId()))) /
                window.devicePixelRatio())
            .toMargins();
#endif
    return window.frameMargins();
}
