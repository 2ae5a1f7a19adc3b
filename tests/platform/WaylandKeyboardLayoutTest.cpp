// Key names from the keymap a headless sway gives its seat's keyboard.
#include "SwaySession.h"
#include "TestEnvironment.h"
#include "paste/KeyCombo.h"
#include "platform/Services.h"
#include "platform/wayland/VirtualKeyboardPoster.h"
#include "platform/wayland/WaylandKeyboardLayout.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct InSession {
    explicit InSession(const SwaySession &session)
    {
        const QProcessEnvironment environment = session.environment();
        for (const char *name : {"WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
            guards.push_back(
                std::make_unique<EnvironmentGuard>(name, environment.value(QLatin1StringView(name)).toUtf8()));
    }
    std::vector<std::unique_ptr<EnvironmentGuard>> guards;
};

} // namespace

// Guards against: shortcuts named "?" and the recorder taking no key at all on Wayland.
TEST(WaylandKeyboardLayout, namesKeysFromTheSeatsKeyboardOnceThereIsOne)
{
    SwaySession session;
    ASSERT_TRUE(session.isRunning()) << session.failure().toStdString();
    InSession environment(session);

    WaylandKeyboardLayout layout;
    EXPECT_EQ(layout.keyCodeForScanCode(47 + 8), 9) << "V by its XKB keycode";
    EXPECT_EQ(layout.keyCodeForScanCode(3), std::nullopt);
    EXPECT_EQ(layout.characterForKeyCode(9), QString()) << "a headless seat has no keyboard yet";

    // The app's own virtual keyboard gives the seat one.
    VirtualKeyboardPoster keyboard;
    ASSERT_TRUE(keyboard.canPostEvents());
    EXPECT_EQ(layout.characterForKeyCode(9), u"v");
    EXPECT_EQ(layout.characterForKeyCode(16), u"y");
    EXPECT_EQ(layout.characterForKeyCode(123), QString()) << "arrows type no character";

    platform::Services services;
    services.keyboardLayout = &layout;
    platform::install(services);
    EXPECT_EQ((KeyCombo{9, KeyCombo::control | KeyCombo::command}).display(), u"Ctrl+Super+V");
    platform::install({});
}
