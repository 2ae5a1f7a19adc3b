#include "WaylandRoutes.h"

#include <algorithm>

using Duty = platform::DesktopRoutes::Duty;
using Route = platform::DesktopRoutes::Route;

namespace {

constexpr char dataControl[] = "zwlr_data_control_manager_v1";
constexpr char virtualKeyboard[] = "zwp_virtual_keyboard_manager_v1";
constexpr char layerShell[] = "zwlr_layer_shell_v1";
constexpr char toplevels[] = "zwlr_foreign_toplevel_manager_v1";

} // namespace

namespace WaylandRoutes {

platform::DesktopRoutes choose(const Globals &globals, bool hasX11Display)
{
    platform::DesktopRoutes routes;
    const auto has = [&globals](const char *name) { return globals.contains(QByteArray(name)); };
    if (!has(dataControl) && hasX11Display) {
        routes.wayland = false;
        routes.choices = {
            {Duty::capture, Route::xwayland,
             u"wayland: no wlr data-control here; the clipboard through XWayland, which sees what X11 apps copy "
             u"and what the compositor passes on to X11"_qs},
            {Duty::paste, Route::xwayland, u"wayland: paste through XWayland's XTEST, which reaches X11 apps only"_qs},
            {Duty::panel, Route::xwayland, u"wayland: the island as an XWayland window"_qs},
            {Duty::sourceApp, Route::xwayland,
             u"wayland: source app from XWayland's active window, which knows X11 apps only"_qs},
        };
        return routes;
    }

    routes.wayland = true;
    if (has(dataControl)) {
        routes.choices.append({Duty::capture, Route::native,
                               u"wayland: capture through wlr data-control v"_qs +
                                   QString::number(std::min(globals.value(dataControl), 2U))});
    } else {
        routes.choices.append({Duty::capture, Route::none,
                               u"wayland: no wlr data-control here and no X display; copies are not captured, and "
                               u"picks reach the clipboard only while a Snipwell window has the keyboard"_qs});
    }
    if (has(virtualKeyboard)) {
        routes.choices.append({Duty::paste, Route::native, u"wayland: paste through the virtual keyboard"_qs});
    } else {
        routes.choices.append({Duty::paste, Route::none,
                               u"wayland: no virtual keyboard here; a pick copies and you press Ctrl+V"_qs});
    }
    if (has(layerShell)) {
        routes.choices.append({Duty::panel, Route::native, u"wayland: the island as a layer-shell surface"_qs});
    } else {
        routes.choices.append({Duty::panel, Route::none,
                               u"wayland: no layer shell here; the island is an ordinary window the compositor "
                               u"places"_qs});
    }
    if (has(toplevels)) {
        routes.choices.append({Duty::sourceApp, Route::native, u"wayland: source app from foreign toplevels"_qs});
    } else {
        routes.choices.append({Duty::sourceApp, Route::none,
                               u"wayland: no foreign-toplevel list here; the app a copy came from is unknown, so "
                               u"ignored apps and per-app paste keys do not apply"_qs});
    }
    return routes;
}

} // namespace WaylandRoutes
