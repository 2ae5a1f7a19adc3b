/*
 * Maps the compositor's globals to a route for each of four duties (capture, paste, panel and
 * source app), each with a line that explains the choice. choose() first tests for the case where
 * everything goes through XWayland and otherwise decides each duty on its own. usePortalForPaste()
 * runs on its result, because it only alters a paste choice that is already in the list.
 */
#include "WaylandRoutes.h"

#include <algorithm>

using Duty = platform::DesktopRoutes::Duty;
using Route = platform::DesktopRoutes::Route;

namespace {

// Looked up as whole keys in Globals, so each must be spelled exactly as the interface name is
// announced.
constexpr char dataControl[] = "zwlr_data_control_manager_v1";
constexpr char virtualKeyboard[] = "zwp_virtual_keyboard_manager_v1";
constexpr char layerShell[] = "zwlr_layer_shell_v1";
constexpr char toplevels[] = "zwlr_foreign_toplevel_manager_v1";
// KWin lists these two only to a program whose installed desktop entry asks for them.
constexpr char fakeInput[] = "org_kde_kwin_fake_input";
constexpr char plasmaWindows[] = "org_kde_plasma_window_management";

} // namespace

namespace WaylandRoutes {

platform::DesktopRoutes choose(const Globals &globals, bool hasX11Display)
{
    platform::DesktopRoutes routes;
    const auto has = [&globals](const char *name) { return globals.contains(QByteArray(name)); };
    // Both conditions count: with data-control an X display changes nothing, and without an X
    // display there is nothing to fall back on, so the code below handles both cases.
    if (!has(dataControl) && hasX11Display) {
        // This also makes usePortalForPaste() leave the plan alone.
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
        // The line names the version in use, capped at 2: an offer of 3 reads as v2, an offer of 1
        // as v1.
        routes.choices.append({Duty::capture, Route::native,
                               u"wayland: capture through wlr data-control v"_qs +
                                   QString::number(std::min(globals.value(dataControl), 2U))});
    } else {
        // The session stays a Wayland one, so the other duties can still get a native route below.
        routes.choices.append({Duty::capture, Route::none,
                               u"wayland: no wlr data-control here and no X display; copies are not captured, and "
                               u"picks reach the clipboard only while a Snipwell window has the keyboard"_qs});
    }
    // The order is a preference: where both globals are offered, the virtual keyboard is taken and
    // fake input is not considered.
    if (has(virtualKeyboard)) {
        routes.choices.append({Duty::paste, Route::native, u"wayland: paste through the virtual keyboard"_qs});
    } else if (has(fakeInput)) {
        routes.choices.append({Duty::paste, Route::native, u"wayland: paste through KDE's fake input"_qs});
    } else {
        // This is the one outcome that usePortalForPaste() may later replace.
        routes.choices.append({Duty::paste, Route::none,
                               u"wayland: no virtual keyboard or KDE fake input here; a pick copies and you press "
                               u"Ctrl+V"_qs});
    }
    if (has(layerShell)) {
        routes.choices.append({Duty::panel, Route::native, u"wayland: the island as a layer-shell surface"_qs});
    } else {
        routes.choices.append({Duty::panel, Route::none,
                               u"wayland: no layer shell here; the island is an ordinary window the compositor "
                               u"places"_qs});
    }
    // The wlroots list comes before KDE's here as well. Both give the native route, so only the
    // line tells them apart.
    if (has(toplevels)) {
        routes.choices.append({Duty::sourceApp, Route::native, u"wayland: source app from foreign toplevels"_qs});
    } else if (has(plasmaWindows)) {
        routes.choices.append({Duty::sourceApp, Route::native, u"wayland: source app from KDE's window list"_qs});
    } else {
        routes.choices.append({Duty::sourceApp, Route::none,
                               u"wayland: no foreign-toplevel list or KDE window list here; the app a copy came "
                               u"from is unknown, so ignored apps and per-app paste keys do not apply"_qs});
    }
    return routes;
}

void usePortalForPaste(platform::DesktopRoutes &routes, quint32 remoteDesktopVersion)
{
    // Version 0 stands for no portal, and a plan that runs through XWayland keeps its own paste
    // route.
    if (!routes.wayland || remoteDesktopVersion == 0)
        return;
    for (platform::DesktopRoutes::Choice &choice : routes.choices) {
        // A paste route that already works is kept. With portal version 2, a paste choice of none
        // becomes native, while one that uses the virtual keyboard stays as it was.
        if (choice.duty != Duty::paste || choice.route != Route::none)
            continue;
        choice.route = Route::native;
        choice.line = u"wayland: paste through the RemoteDesktop portal (keyboard only) once it grants a session"_qs;
    }
}

} // namespace WaylandRoutes
