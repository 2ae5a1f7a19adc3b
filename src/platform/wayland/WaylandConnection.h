#pragma once

#include <QByteArray>
#include <QMap>

#include <cstdint>
#include <memory>

struct wl_display;
struct wl_interface;
struct wl_registry;

// A private connection to the compositor named by $WAYLAND_DISPLAY, with the globals it
// announced at the first roundtrip. Each service keeps its own, so that one stalled peer
// (a clipboard owner, say) never holds up another service's requests.
class WaylandConnection {
public:
    struct Global {
        std::uint32_t name = 0;
        std::uint32_t version = 0;
    };

    // Connects and lists the globals; none when no compositor answers.
    static std::unique_ptr<WaylandConnection> open();
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection &) = delete;
    WaylandConnection &operator=(const WaylandConnection &) = delete;

    wl_display *display() const { return m_display; }
    const QMap<QByteArray, Global> &globals() const { return m_globals; }

    // Binds the global with that interface at the highest version both sides know; null when
    // the compositor does not offer it or offers it below minVersion.
    void *bind(const wl_interface *interface, std::uint32_t maxVersion, std::uint32_t minVersion = 1) const;
    // The version a bind() of the interface gets (0 when not offered).
    std::uint32_t versionOf(const wl_interface *interface, std::uint32_t maxVersion) const;

private:
    WaylandConnection() = default;

    wl_display *m_display = nullptr;
    wl_registry *m_registry = nullptr;
    QMap<QByteArray, Global> m_globals; // by interface name; the first of each name (one seat)
};
