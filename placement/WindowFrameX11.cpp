// SPDX-License-Identifier: GPL-3.0-or-later
// The window's frame under X11, asked of the window manager; under any other of Qt's platforms
// (Wayland, offscreen) in a build that has X11, the platform itself knows it.
#include "WindowFrame.h"
#include "WindowFrameX11.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A window manager that answers the frame request does so within a few milliseconds; one
// that lists the request and never answers must not hold up the start much longer.
constexpr int AnswerWait = 40; // ms

struct FreeReply
{
    void operator()(void *reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

bool OnX11()
{
    // The offscreen platform answers for X11 too, without a connection.
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return QGuiApplication::platformName() == QLatin1String("xcb") && x11 && x11->connection();
}

xcb_connection_t *Connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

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

// The 32-bit values of a property, none when it is not set.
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

const xcb_screen_t *RootScreen(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}

bool Supports(xcb_connection_t *connection, xcb_atom_t feature)
{
    const auto supported = Atoms(connection, {"_NET_SUPPORTED"})[0];
    const auto features = Cardinals(connection, RootScreen(connection)->root, supported, XCB_ATOM_ATOM);
    return features && std::find(features->begin(), features->end(), feature) != features->end();
}

std::optional<QMargins> StatedFrame(xcb_connection_t *connection, QWindow &window, xcb_atom_t extents)
{
    const auto values = Cardinals(connection, xcb_window_t(window.winId()), extents, XCB_ATOM_CARDINAL);
    if (!values || values->size() != 4)
        return std::nullopt;
    const std::uint32_t sides[4] = {(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
    return FrameFromExtents(sides, window.devicePixelRatio());
}

// The frame as the reparenting window manager built it: the client's place inside the
// outermost window below the root. None before the window is mapped.
std::optional<QMargins> ReparentedFrame(xcb_connection_t *connection, QWindow &window)
{
    const auto client = xcb_window_t(window.winId());
    const ReplyPointer<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, client), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return std::nullopt;
    xcb_window_t outermost = client;
    for (int depth = 0; depth < 16; ++depth) {
        const ReplyPointer<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, outermost), nullptr));
        if (!tree)
            return std::nullopt;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            break;
        outermost = tree->parent;
    }
    if (outermost == client)
        return QMargins();
    const ReplyPointer<xcb_translate_coordinates_reply_t> offset(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, client, outermost, 0, 0), nullptr));
    const ReplyPointer<xcb_get_geometry_reply_t> frame(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, outermost), nullptr));
    const ReplyPointer<xcb_get_geometry_reply_t> inside(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, client), nullptr));
    if (!offset || !frame || !inside)
        return std::nullopt;
    // The frame window's own border counts as frame on every side.
    const int border = frame->border_width;
    const int left = offset->dst_x + border;
    const int top = offset->dst_y + border;
    const int right = frame->width + 2 * border - inside->width - left;
    const int bottom = frame->height + 2 * border - inside->height - top;
    return (QMarginsF(QMargins(left, top, right, bottom)) / window.devicePixelRatio()).toMargins();
}

class FramingWatch : public QObject, public QAbstractNativeEventFilter
{
public:
    FramingWatch(QWindow &window, std::function<void()> changed)
        : m_client(xcb_window_t(window.winId())),
          m_extents(Atoms(Connection(), {"_NET_FRAME_EXTENTS"})[0]),
          m_changed(std::move(changed))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~FramingWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        bool ours = false;
        switch (event->response_type & 0x7f) {
        case XCB_MAP_NOTIFY:
            ours = reinterpret_cast<const xcb_map_notify_event_t *>(event)->window == m_client;
            break;
        case XCB_REPARENT_NOTIFY:
            ours = reinterpret_cast<const xcb_reparent_notify_event_t *>(event)->window == m_client;
            break;
        case XCB_PROPERTY_NOTIFY: {
            const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            ours = change->window == m_client && change->atom == m_extents;
            break;
        }
        default:
            break;
        }
        // Looked at once Qt has handled the event, never inside its dispatch.
        if (ours)
            QMetaObject::invokeMethod(this, m_changed, Qt::QueuedConnection);
        return false;
    }

private:
    xcb_window_t m_client;
    xcb_atom_t m_extents;
    std::function<void()> m_changed;
};

} // namespace

std::optional<QMargins> FrameBeforeFirstShow(QWindow &window)
{
    window.create();
    if (!OnX11())
        return window.frameMargins();
    xcb_connection_t *connection = Connection();
    const auto [request, extents] = Atoms(connection, {"_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"});
    // No window manager, or one that cannot say beforehand.
    if (!Supports(connection, request))
        return std::nullopt;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window.winId());
    message.type = request;
    xcb_send_event(connection, 0, RootScreen(connection)->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);

    // The answer is a property on the window.
    const QDeadlineTimer deadline(AnswerWait);
    do {
        if (const auto frame = StatedFrame(connection, window, extents))
            return frame;
        QThread::msleep(1);
    } while (!deadline.hasExpired());
    return std::nullopt;
}

std::optional<QMargins> FrameOnceFramed(QWindow &window, bool stopWaitingForStatement)
{
    if (!OnX11())
        return window.frameMargins();
    xcb_connection_t *connection = Connection();
    const auto extents = Atoms(connection, {"_NET_FRAME_EXTENTS"})[0];
    if (const auto frame = StatedFrame(connection, window, extents))
        return frame;
    // A window manager that states frames may do so just after mapping: wait for it.
    if (!stopWaitingForStatement && Supports(connection, extents))
        return std::nullopt;
    return ReparentedFrame(connection, window);
}

std::unique_ptr<QObject> WatchFraming(QWindow &window, std::function<void()> changed)
{
    // Elsewhere the frame is known before the first showing, and never waited for.
    if (!OnX11())
        return nullptr;
    return std::make_unique<FramingWatch>(window, std::move(changed));
}
