/*
 * Finds, activates and checks applications through the X server, and hands opening files and links
 * to the desktop. The constructor connects once and remembers the root window, whose properties
 * tell which window is active and which are open; appOf() turns such a window id into an
 * application. The desktop entries read at construction serve these lookups and the icon names.
 * Queries wait for the server's answer, while activate() only sends a request to the window
 * manager.
 */
#include "X11Workspace.h"

#include "X11WindowApp.h"

#include <QDesktopServices>
#include <QFileInfo>

#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr uint32_t anyPropertyLength = 1024 * 1024;

// A deleter type for xcb replies, which are allocated with malloc and must go to free, not delete.
template <typename Reply>
struct FreeReply {
    void operator()(Reply *reply) const { std::free(reply); }
};

} // namespace

X11Workspace::X11Workspace() : m_entries(DesktopEntries::all())
{
    m_connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even when it fails, and that too has to be disconnected, which
    // the destructor does. Without a connection m_root is not set here; the window lookups and
    // activate() test it first.
    if (xcb_connection_has_error(m_connection))
        return;
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    // The root of the first screen the server lists.
    m_root = xcb_setup_roots_iterator(setup).data->root;
}

X11Workspace::~X11Workspace()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

uint32_t X11Workspace::atom(const char *name) const
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name);
    // With no place given for an error, a failed request simply gives a null reply.
    std::unique_ptr<xcb_intern_atom_reply_t, FreeReply<xcb_intern_atom_reply_t>> reply(
        xcb_intern_atom_reply(m_connection, cookie, nullptr));
    return reply ? reply->atom : uint32_t(XCB_ATOM_NONE);
}

QByteArray X11Workspace::property(uint32_t window, uint32_t name, uint32_t type) const
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(m_connection, 0, window, name, type, 0, anyPropertyLength);
    std::unique_ptr<xcb_get_property_reply_t, FreeReply<xcb_get_property_reply_t>> reply(
        xcb_get_property_reply(m_connection, cookie, nullptr));
    // The type is none when the window lacks the property; a window that is gone gives no reply at
    // all.
    if (!reply || reply->type == XCB_ATOM_NONE)
        return {};
    const int length = xcb_get_property_value_length(reply.get());
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())), length);
}

std::optional<platform::RunningApp> X11Workspace::appOf(uint32_t window) const
{
    return X11WindowApp::appOf(m_connection, window, m_entries);
}

std::optional<platform::RunningApp> X11Workspace::frontmostApp() const
{
    if (!m_root)
        return std::nullopt;
    // A window manager that has quit leaves its last _NET_ACTIVE_WINDOW behind: believe it
    // only while the manager's check window (which points to itself) is there.
    const uint32_t checkAtom = atom("_NET_SUPPORTING_WM_CHECK");
    const QByteArray check = property(m_root, checkAtom, XCB_ATOM_WINDOW);
    // If the root names window 0x400001, that window must carry the same property with the same
    // value. Once it is destroyed its property reads as empty, and the comparison fails. The size
    // is tested first because four bytes are read as the id.
    if (check.size() < 4 ||
        property(*reinterpret_cast<const uint32_t *>(check.constData()), checkAtom, XCB_ATOM_WINDOW) != check)
        return std::nullopt;
    const QByteArray active = property(m_root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    if (active.size() < 4)
        return std::nullopt;
    // An active window of 0 means that none has the focus; appOf() answers that with nothing.
    return appOf(*reinterpret_cast<const uint32_t *>(active.constData()));
}

std::optional<platform::RunningApp> X11Workspace::runningApp(const QString &appId) const
{
    if (!m_root)
        return std::nullopt;
    const QByteArray clients = property(m_root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    // The ids lie packed as 32-bit values, so 12 bytes are three windows. The pointer leads into
    // clients, which has to outlive the loop.
    const auto *windows = reinterpret_cast<const uint32_t *>(clients.constData());
    for (qsizetype i = 0; i < clients.size() / 4; ++i) {
        const std::optional<platform::RunningApp> app = appOf(windows[i]);
        // The first window in the list's order stands for the application when it has several.
        // Each window looked at costs several round trips.
        if (app && app->appId == appId)
            return app;
    }
    return std::nullopt;
}

bool X11Workspace::activate(const platform::RunningApp &app)
{
    if (!m_root || !app.window || isTerminated(app))
        return false;
    // Asking the window manager, as a pager would (source 2), to make the window active.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    // Format 32 makes the server treat the data as 32-bit values, in data32. Fields not set here
    // stay zero from the initialisation.
    message.format = 32;
    message.window = uint32_t(app.window);
    message.type = atom("_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2;
    message.data.data32[1] = XCB_CURRENT_TIME;
    // Sent to the root window with these masks because that is where the window manager listens
    // for such requests.
    xcb_send_event(m_connection, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    // Success means that the request went out, not that the window manager followed it.
    return xcb_flush(m_connection) > 0;
}

bool X11Workspace::isTerminated(const platform::RunningApp &app) const
{
    // Signal 0 delivers nothing and only tests for the process. Only ESRCH counts as ended: EPERM
    // means that it exists but belongs to another user.
    if (app.pid > 0)
        return ::kill(pid_t(app.pid), 0) != 0 && errno == ESRCH;
    if (!m_connection || !app.window)
        return true;
    // Without a process id, the window's existence decides.
    const xcb_get_window_attributes_cookie_t cookie = xcb_get_window_attributes(m_connection, uint32_t(app.window));
    std::unique_ptr<xcb_get_window_attributes_reply_t, FreeReply<xcb_get_window_attributes_reply_t>> reply(
        xcb_get_window_attributes_reply(m_connection, cookie, nullptr));
    // The server answers with an error for a window that no longer exists, which arrives here as a
    // null reply.
    return !reply;
}

bool X11Workspace::open(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool X11Workspace::reveal(const QString &filePath)
{
    // Opens the folder that holds the file; the file itself is not selected.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(filePath).absolutePath()));
}

std::optional<QString> X11Workspace::desktopEntry(const QString &appId) const
{
    return DesktopEntries::find(appId);
}

QString X11Workspace::iconName(const QString &appId) const
{
    // Looks in the list read at construction, so an application installed later has no icon here.
    // An unknown id gives an empty name.
    for (const DesktopEntries::Entry &entry : m_entries) {
        if (entry.id == appId)
            return entry.icon;
    }
    return {};
}
