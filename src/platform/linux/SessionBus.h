#pragma once

#include <QDBusConnection>
#include <QString>

#include <optional>

// Where the D-Bus session bus is, if anywhere. Asked to find one on its own, libdbus starts
// a new bus through X11 autolaunch, which outlives the process that asked.
namespace SessionBus {

// $DBUS_SESSION_BUS_ADDRESS, else the socket $XDG_RUNTIME_DIR/bus when it exists; none otherwise.
std::optional<QString> address();

// Makes this process use the known bus or none at all: sets $DBUS_SESSION_BUS_ADDRESS to the
// address found, or to one that connects nowhere. Call before the first Qt GUI or D-Bus use.
void preventAutolaunch();

// The process's connection to the session bus, made once; none when no bus is known or it
// cannot be reached (never autolaunched).
std::optional<QDBusConnection> connection();

} // namespace SessionBus
