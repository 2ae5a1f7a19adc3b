/*
 * Checks how a compositor's list of globals is turned into routes for capture, paste, panel and
 * source app, using plain name-to-version tables so that no compositor has to run.
 * WaylandRoutes::choose() decides from the globals and the presence of an X display;
 * usePortalForPaste() then revises that same result in place, so it has to come second. The table
 * test compares routes, native flags and log lines desktop by desktop, and the two tests after it
 * look at log wording that choose() produces by itself.
 */
#include "platform/wayland/WaylandRoutes.h"

#include <gtest/gtest.h>

namespace {

using Duty = platform::DesktopRoutes::Duty;
using Route = platform::DesktopRoutes::Route;

const WaylandRoutes::Globals swayGlobals = {{"wl_seat", 7},
                                            {"zwlr_data_control_manager_v1", 2},
                                            {"zwp_virtual_keyboard_manager_v1", 1},
                                            {"zwlr_layer_shell_v1", 4},
                                            {"zwlr_foreign_toplevel_manager_v1", 3}};
// KWin lists fake input and its window list only to a program whose desktop entry asks.
const WaylandRoutes::Globals kwinGlobals = {
    {"wl_seat", 7}, {"zwlr_data_control_manager_v1", 2}, {"zwlr_layer_shell_v1", 3}};
// Works on a copy, so kwinGlobals stays as the rows without the entry need it. With portal version
// 2 in both rows, the two added globals move paste from the portal to fake input and the source
// app from none to native.
WaylandRoutes::Globals kwinWithEntry()
{
    WaylandRoutes::Globals globals = kwinGlobals;
    globals.insert("org_kde_kwin_fake_input", 4);
    globals.insert("org_kde_plasma_window_management", 16);
    return globals;
}
// None of the globals that carry a duty in the tables above is here, so the outcome hangs on the X
// display: all four duties go to XWayland with one and to none without.
const WaylandRoutes::Globals mutterGlobals = {{"wl_seat", 8}, {"xdg_wm_base", 4}, {"zwp_linux_dmabuf_v1", 4}};

// One desktop: the name, globals, hasX11 and remoteDesktop are input, the rest is the expected
// result. The two line fields are fragments searched for inside the log line, so the wording
// around them can change without touching the table.
struct Case {
    const char *name;
    WaylandRoutes::Globals globals;
    bool hasX11;
    quint32 remoteDesktop; // the RemoteDesktop portal's version, 0 for none
    // Expected routes.wayland. It is false just for the row that runs as an X11 client; mutter
    // alone keeps it true although no duty has a route.
    bool wayland;
    Route capture, paste, panel, sourceApp;
    const char *pasteLine;
    const char *sourceAppLine;
};

TEST(WaylandRoutesTest, eachDutyGoesWhereTheCompositorOffersIt)
{
    const Case cases[] = {
        {"sway", swayGlobals, false, 0, true, Route::native, Route::native, Route::native, Route::native,
         "paste through the virtual keyboard", "source app from foreign toplevels"},
        // An X display beside a compositor that does everything changes nothing, and the
        // compositor's own way of pressing keys comes before the portal's.
        {"sway with XWayland and a portal", swayGlobals, true, 2, true, Route::native, Route::native, Route::native,
         Route::native, "paste through the virtual keyboard", "source app from foreign toplevels"},
        {"KWin with the entry", kwinWithEntry(), false, 2, true, Route::native, Route::native, Route::native,
         Route::native, "paste through KDE's fake input", "source app from KDE's window list"},
        {"KWin without the entry", kwinGlobals, false, 2, true, Route::native, Route::native, Route::native,
         Route::none, "paste through the RemoteDesktop portal (keyboard only)", "KDE window list here"},
        {"KWin without the entry or a portal", kwinGlobals, false, 0, true, Route::native, Route::none, Route::native,
         Route::none, "press Ctrl+V", "KDE window list here"},
        // Nothing to watch the clipboard with: the whole app runs as an X11 client, portal or not.
        {"mutter with XWayland", mutterGlobals, true, 1, false, Route::xwayland, Route::xwayland, Route::xwayland,
         Route::xwayland, "XTEST", "XWayland's active window"},
        {"mutter alone", mutterGlobals, false, 0, true, Route::none, Route::none, Route::none, Route::none,
         "press Ctrl+V", "is unknown"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        platform::DesktopRoutes routes = WaylandRoutes::choose(c.globals, c.hasX11);
        // Called for version 0 too, which must change nothing: KWin without the entry gets native
        // paste with version 2 and none with 0. A route already found stays, as sway's virtual
        // keyboard does with version 2 and mutter's XWayland route with version 1.
        WaylandRoutes::usePortalForPaste(routes, c.remoteDesktop);
        EXPECT_EQ(routes.wayland, c.wayland);
        const std::pair<Duty, Route> expected[] = {
            {Duty::capture, c.capture}, {Duty::paste, c.paste}, {Duty::panel, c.panel}, {Duty::sourceApp, c.sourceApp}};
        for (const auto &[duty, route] : expected) {
            const platform::DesktopRoutes::Choice *choice = routes.choice(duty);
            // The pointer is dereferenced below, so a missing choice has to end the test here.
            ASSERT_NE(choice, nullptr) << int(duty);
            EXPECT_EQ(choice->route, route) << choice->line.toStdString();
            EXPECT_TRUE(choice->line.startsWith(u"wayland: ")) << choice->line.toStdString();
            // An xwayland route counts as not native, just like none.
            EXPECT_EQ(routes.isNative(duty), route == Route::native);
        }
        EXPECT_TRUE(routes.choice(Duty::paste)->line.contains(QLatin1StringView(c.pasteLine)))
            << routes.choice(Duty::paste)->line.toStdString();
        EXPECT_TRUE(routes.choice(Duty::sourceApp)->line.contains(QLatin1StringView(c.sourceAppLine)))
            << routes.choice(Duty::sourceApp)->line.toStdString();
        // The portal step has to replace the paste choice: appending a second one would make this
        // five.
        EXPECT_EQ(routes.choices.size(), 4) << "one choice per duty";
    }
}

TEST(WaylandRoutesTest, theLogTellsWhichDataControlVersionCaptures)
{
    // Version 3 is expected to read v2, so the line tells the version used, which stops at 2, and
    // not the one offered.
    for (const auto &[version, line] : {std::pair{1U, "wayland: capture through wlr data-control v1"},
                                        std::pair{2U, "wayland: capture through wlr data-control v2"},
                                        std::pair{3U, "wayland: capture through wlr data-control v2"}}) {
        const platform::DesktopRoutes routes =
            WaylandRoutes::choose({{"zwlr_data_control_manager_v1", version}}, false);
        EXPECT_EQ(routes.choice(Duty::capture)->line, QString::fromLatin1(line));
    }
}

TEST(WaylandRoutesTest, whatIsMissingIsSaidInTheLog)
{
    const platform::DesktopRoutes routes = WaylandRoutes::choose(mutterGlobals, false);
    // The portal step is not run here, so the advice to press the keys by hand comes from choose()
    // itself.
    EXPECT_TRUE(routes.choice(Duty::paste)->line.contains(u"press Ctrl+V"));
    EXPECT_TRUE(routes.choice(Duty::capture)->line.contains(u"not captured"));
    // A caller has to check for null before reading the line of a duty that choose() does not
    // cover.
    EXPECT_EQ(routes.choice(Duty::shortcuts), nullptr) << "no choice is made for a duty nobody decided";
}

} // namespace
