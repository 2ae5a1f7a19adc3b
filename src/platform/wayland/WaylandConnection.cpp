/*
 * Opens a display connection, gathers the globals its registry announces and binds them by
 * interface name. open() waits for one roundtrip before it hands the object out, so versionOf()
 * and bind() work on a filled map. When it fails halfway, the destructor releases what was already
 * made. Objects obtained from bind() must be destroyed before the connection, which their requests
 * go through.
 */
#include "WaylandConnection.h"

#include <wayland-client.h>

#include <algorithm>

namespace {

void onGlobal(void *data, wl_registry *, std::uint32_t name, const char *interface, std::uint32_t version)
{
    auto &globals = *static_cast<QMap<QByteArray, WaylandConnection::Global> *>(data);
    const QByteArray key(interface);
    if (!globals.contains(key))
        globals.insert(key, {name, version});
}

void onGlobalRemoved(void *, wl_registry *, std::uint32_t) {}

const wl_registry_listener registryListener = {onGlobal, onGlobalRemoved};

} // namespace

std::unique_ptr<WaylandConnection> WaylandConnection::open()
{
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection);
    connection->m_display = wl_display_connect(nullptr);
    if (!connection->m_display)
        return nullptr;
    connection->m_registry = wl_display_get_registry(connection->m_display);
    // Added before the roundtrip, since that is what dispatches the announcements into m_globals.
    wl_registry_add_listener(connection->m_registry, &registryListener, &connection->m_globals);
    if (wl_display_roundtrip(connection->m_display) < 0)
        return nullptr;
    return connection;
}

WaylandConnection::~WaylandConnection()
{
    // The registry is a proxy of the display, so it goes first.
    if (m_registry)
        wl_registry_destroy(m_registry);
    if (m_display)
        wl_display_disconnect(m_display);
}

std::uint32_t WaylandConnection::versionOf(const wl_interface *interface, std::uint32_t maxVersion) const
{
    const auto global = m_globals.constFind(QByteArray(interface->name));
    if (global == m_globals.cend())
        return 0;
    // The lowest of three limits wins: a compositor at 7, a caller at 5 and a built-in interface
    // description at 9 give 5.
    return std::min({global->version, maxVersion, std::uint32_t(interface->version)});
}

void *WaylandConnection::bind(const wl_interface *interface, std::uint32_t maxVersion, std::uint32_t minVersion) const
{
    const std::uint32_t version = versionOf(interface, maxVersion);
    if (version == 0 || version < minVersion)
        return nullptr;
    return wl_registry_bind(m_registry, m_globals.value(QByteArray(interface->name)).name, interface, version);
}
