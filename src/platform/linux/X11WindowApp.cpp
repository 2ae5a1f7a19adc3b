/*
 * Asks the X server for a window's properties and matches them against desktop entries to name the
 * application behind it. appOf() combines the other functions: atom() turns property names into
 * ids, property() fetches raw bytes and cardinal() reads a number from them. Failed requests
 * become empty or zero values, not errors.
 */
#include "X11WindowApp.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr std::uint32_t anyPropertyLength = 1024 * 1024;

// xcb replies are allocated with malloc and belong to the caller. A null reply is fine too, as
// unique_ptr does not call its deleter for null.
template <typename T>
std::unique_ptr<T, decltype(&std::free)> owned(T *reply)
{
    return {reply, &std::free};
}

} // namespace

namespace X11WindowApp {

std::uint32_t atom(xcb_connection_t *connection, const char *name)
{
    // The 0 asks the server to create a missing atom, so XCB_ATOM_NONE comes back only when the
    // request fails.
    const auto reply = owned(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : std::uint32_t(XCB_ATOM_NONE);
}

QByteArray property(xcb_connection_t *connection, std::uint32_t window, std::uint32_t name, std::uint32_t type)
{
    const auto reply = owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, anyPropertyLength), nullptr));
    // A property the window lacks has no type. One of another type than asked for comes without
    // data, so the result is empty as well.
    if (!reply || reply->type == XCB_ATOM_NONE)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

std::uint32_t cardinal(xcb_connection_t *connection, std::uint32_t window, std::uint32_t name, std::uint32_t type)
{
    const QByteArray bytes = property(connection, window, name, type);
    std::uint32_t value = 0;
    // Fewer than four bytes leave the value at 0. Copying avoids any demand on the alignment of
    // the bytes.
    if (bytes.size() >= qsizetype(sizeof value))
        std::memcpy(&value, bytes.constData(), sizeof value);
    return value;
}

std::optional<platform::RunningApp> appOf(xcb_connection_t *connection, std::uint32_t window,
                                          const QList<DesktopEntries::Entry> &entries)
{
    if (!window)
        return std::nullopt;
    // WM_CLASS holds two NUL-terminated strings: the instance, then the class.
    const QList<QByteArray> wmClass = property(connection, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).split('\0');
    // "xterm\0XTerm\0" splits into "xterm", "XTerm" and an empty part, so index 1 is the class.
    const QString windowClass = wmClass.size() > 1 ? QString::fromLocal8Bit(wmClass[1]) : QString();
    const QString gtkId = QString::fromUtf8(
        property(connection, window, atom(connection, "_GTK_APPLICATION_ID"), atom(connection, "UTF8_STRING")));

    platform::RunningApp app;
    app.window = window;
    app.pid = cardinal(connection, window, atom(connection, "_NET_WM_PID"), XCB_ATOM_CARDINAL);
    const DesktopEntries::Entry *entry = nullptr;
    for (const DesktopEntries::Entry &candidate : entries) {
        // A window with a GTK id is matched by that alone. The test for an empty class keeps a
        // window without one from matching entries that have no StartupWMClass.
        const bool matches = gtkId.isEmpty() ? !windowClass.isEmpty() && candidate.startupWMClass == windowClass
                                             : candidate.id == gtkId;
        if (matches) {
            entry = &candidate;
            break;
        }
    }
    app.appId = !gtkId.isEmpty() ? gtkId : entry ? entry->id : windowClass;
    app.name = entry && !entry->name.isEmpty() ? entry->name : windowClass;
    if (app.appId.isEmpty())
        return std::nullopt;
    return app;
}

} // namespace X11WindowApp
