#pragma once

#include "platform/DesktopRoutes.h"
#include "platform/HotKeyService.h"
#include "platform/linux/PortalHotKeyService.h"

#include <QDBusConnection>
#include <QMap>
#include <QObject>

#include <chrono>
#include <memory>
#include <optional>

// The global shortcuts of a Wayland session: the desktop's shortcuts portal where it grants a
// session, its shortcut settings showing the program's own names for them. The portal is
// asked without holding up start-up; until it answers (or the time-out passes) the keys go
// to the fallback: the X11 grabs of an XWayland client (they fire only while an X11 app has
// the keyboard), or nothing on a native Wayland client, whose compositor's keybindings run
// the command line's verbs. A granted session takes the keys over from the fallback. The
// choice, with its log line, joins the routes when it is made. Main thread only.
class PortalShortcuts : public QObject, public platform::HotKeyService {
    Q_OBJECT
public:
    // fallback may be null; neither is owned, and both must outlive this object.
    PortalShortcuts(platform::DesktopRoutes &routes, platform::HotKeyService *fallback);
    ~PortalShortcuts() override;

    // Starts asking the portal on the bus (none: no session bus, which decides at once, on
    // the next turn of the event loop).
    void probe(const std::optional<QDBusConnection> &bus,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

    // Whether the portal's answer (or the time-out) has come.
    bool isDecided() const { return m_decided; }

    int registerHotKey(quint32 keyCode, quint32 modifiers, int id, Handle &handle) override;
    void unregisterHotKey(Handle handle) override;
    void setPressHandler(PressHandler handler) override;

Q_SIGNALS:
    // The shortcuts' route was chosen and is in the routes: what depends on it may look again.
    void chosen();

private:
    struct Key {
        quint32 keyCode = 0;
        quint32 modifiers = 0;
        int id = 0;
        std::optional<Handle> inner; // its registration with the service that has it now
    };

    void choose(bool portal, const QString &why);

    platform::DesktopRoutes &m_routes;
    platform::HotKeyService *m_fallback;
    std::unique_ptr<PortalHotKeyService> m_portal;
    platform::HotKeyService *m_target; // where the keys are registered now (null: nowhere)
    QMap<Handle, Key> m_keys;
    Handle m_lastHandle = 0;
    PressHandler m_handler;
    bool m_decided = false;
};
