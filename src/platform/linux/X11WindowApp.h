#pragma once

#include "core/DesktopEntries.h"
#include "platform/Workspace.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

struct xcb_connection_t;

// Which application an X11 window belongs to, read from the window's own properties. Each
// call is a round trip to the X server on the caller's connection.
namespace X11WindowApp {

std::uint32_t atom(xcb_connection_t *connection, const char *name);

// The bytes of a window's property (at most 1 MiB); empty when it has none or is gone.
QByteArray property(xcb_connection_t *connection, std::uint32_t window, std::uint32_t name, std::uint32_t type);

// The first 32-bit value of a window's property (a window, a process id), 0 when it has none.
std::uint32_t cardinal(xcb_connection_t *connection, std::uint32_t window, std::uint32_t name, std::uint32_t type);

// The app id is the window's _GTK_APPLICATION_ID, else the id of the desktop entry whose
// StartupWMClass matches its WM_CLASS class, else that class; the name is the entry's, else
// the class; the process from _NET_WM_PID. None when the window names no app.
std::optional<platform::RunningApp> appOf(xcb_connection_t *connection, std::uint32_t window,
                                          const QList<DesktopEntries::Entry> &entries);

} // namespace X11WindowApp
