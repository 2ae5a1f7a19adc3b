#pragma once

#include "platform/DesktopRoutes.h"
#include "platform/linux/PortalHotKeyService.h"

#include <memory>

// The global shortcuts of a Wayland session: the desktop's shortcuts portal where it grants a
// session, its shortcut settings showing the program's own names for them. Adds the
// shortcuts choice, with its log line, to the routes. None where the portal gives no session:
// then, on XWayland, the X11 grabs stand (they fire only while an X11 app has the keyboard),
// and on a native Wayland client there are none, and the compositor's keybindings run the
// command line's verbs. Runs a local event loop while the portal answers.
std::unique_ptr<PortalHotKeyService> openPortalShortcuts(platform::DesktopRoutes &routes);
