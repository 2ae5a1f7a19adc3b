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
const WaylandRoutes::Globals kwinGlobals = {{"wl_seat", 7},
                                            {"zwlr_data_control_manager_v1", 2},
                                            {"zwlr_layer_shell_v1", 3},
                                            {"org_kde_kwin_fake_input", 4}};
const WaylandRoutes::Globals mutterGlobals = {{"wl_seat", 8}, {"xdg_wm_base", 4}, {"zwp_linux_dmabuf_v1", 4}};

struct Case {
    const char *name;
    WaylandRoutes::Globals globals;
    bool hasX11;
    bool wayland;
    Route capture, paste, panel, sourceApp;
};

TEST(WaylandRoutesTest, eachDutyGoesWhereTheCompositorOffersIt)
{
    const Case cases[] = {
        {"sway", swayGlobals, false, true, Route::native, Route::native, Route::native, Route::native},
        // An X display beside a compositor that does everything changes nothing.
        {"sway with XWayland", swayGlobals, true, true, Route::native, Route::native, Route::native, Route::native},
        {"KWin", kwinGlobals, false, true, Route::native, Route::none, Route::native, Route::none},
        // Nothing to watch the clipboard with: the whole app runs as an X11 client.
        {"mutter with XWayland", mutterGlobals, true, false, Route::xwayland, Route::xwayland, Route::xwayland,
         Route::xwayland},
        {"mutter alone", mutterGlobals, false, true, Route::none, Route::none, Route::none, Route::none},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const platform::DesktopRoutes routes = WaylandRoutes::choose(c.globals, c.hasX11);
        EXPECT_EQ(routes.wayland, c.wayland);
        const std::pair<Duty, Route> expected[] = {
            {Duty::capture, c.capture}, {Duty::paste, c.paste}, {Duty::panel, c.panel}, {Duty::sourceApp, c.sourceApp}};
        for (const auto &[duty, route] : expected) {
            const platform::DesktopRoutes::Choice *choice = routes.choice(duty);
            ASSERT_NE(choice, nullptr) << int(duty);
            EXPECT_EQ(choice->route, route) << choice->line.toStdString();
            EXPECT_TRUE(choice->line.startsWith(u"wayland: ")) << choice->line.toStdString();
            EXPECT_EQ(routes.isNative(duty), route == Route::native);
        }
    }
}

TEST(WaylandRoutesTest, theLogTellsWhichDataControlVersionCaptures)
{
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
    EXPECT_TRUE(routes.choice(Duty::paste)->line.contains(u"press Ctrl+V"));
    EXPECT_TRUE(routes.choice(Duty::capture)->line.contains(u"not captured"));
    EXPECT_EQ(routes.choice(Duty::shortcuts), nullptr) << "no choice is made for a duty nobody decided";
}

} // namespace
