#pragma once

#include "platform/DesktopRoutes.h"

#include <QByteArray>
#include <QMap>

namespace WaylandRoutes {

// The globals a Wayland compositor offers: interface name → version.
using Globals = QMap<QByteArray, quint32>;

// Chooses how each duty is done in a Wayland session from the compositor's globals. Without
// a clipboard Snipwell can watch, the whole app runs through XWayland when an X display is
// there (what it did before it spoke Wayland); without either it stays a Wayland client and
// says what it cannot do.
platform::DesktopRoutes choose(const Globals &globals, bool hasX11Display);

// Where the compositor lets no client press keys but the desktop's RemoteDesktop portal is
// there (its version; 0 when absent), a Wayland client pastes through the portal. Decided
// apart from choose(): the portal is asked on the session bus, which only the running app has.
void usePortalForPaste(platform::DesktopRoutes &routes, quint32 remoteDesktopVersion);

} // namespace WaylandRoutes
