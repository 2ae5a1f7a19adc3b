// Key names from a real X server's keyboard layout.
#include "TestEnvironment.h"
#include "XServer.h"
#include "paste/KeyCombo.h"
#include "platform/Services.h"
#include "platform/linux/MacKeyCodes.h"
#include "platform/linux/XkbKeyboardLayout.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Changes the keyboard layout of the X server named by the display. False if setxkbmap doesn't
// start, takes over 10 seconds or reports an error.
bool setLayout(const QString &display, const QString &layout)
{
    QProcess setxkbmap;
    setxkbmap.start(u"setxkbmap"_qs, {u"-display"_qs, display, layout});
    return setxkbmap.waitForFinished(10000) && setxkbmap.exitCode() == 0;
}

} // namespace

TEST(MacKeyCodes, positionsMapBothWays)
{
    EXPECT_EQ(MacKeyCodes::toEvdev(9), 47);   // V
    // The codes don't run in order: 23 is the digit 5 and 22 the digit 6, so a table filled in by
    // counting would swap them.
    EXPECT_EQ(MacKeyCodes::toEvdev(23), 6);   // the digit 5
    EXPECT_EQ(MacKeyCodes::toEvdev(22), 7);   // the digit 6
    EXPECT_EQ(MacKeyCodes::toEvdev(10), std::nullopt);
    // Codes without a counterpart are skipped. The round trip also shows that no two Mac codes
    // share an evdev code, since fromEvdev could give back only one of them.
    for (int mac = 0; mac < 128; ++mac) {
        if (const std::optional<int> evdev = MacKeyCodes::toEvdev(mac)) {
            EXPECT_EQ(MacKeyCodes::fromEvdev(*evdev), mac) << mac;
        }
    }
}

// Guards against: a shortcut named after the US key cap when the user types on another layout.
TEST(XkbKeyboardLayout, namesFollowTheCurrentLayout)
{
    XServer x;
    ASSERT_TRUE(x.isRunning()) << qPrintable(x.failure());
    EnvironmentGuard display("DISPLAY", x.display().toUtf8());
    ASSERT_TRUE(setLayout(x.display(), u"us"_qs));

    XkbKeyboardLayout layout;
    EXPECT_EQ(layout.characterForKeyCode(9), u"v");
    EXPECT_EQ(layout.characterForKeyCode(16), u"y");
    EXPECT_EQ(layout.characterForKeyCode(23), u"5");
    EXPECT_EQ(layout.characterForKeyCode(123), QString()) << "arrows type no character";
    EXPECT_EQ(layout.characterForKeyCode(200), QString()) << "unknown key code";

    platform::Services services;
    services.keyboardLayout = &layout;
    platform::install(services);
    EXPECT_EQ((KeyCombo{16, KeyCombo::control}).display(), u"Super+Y");

    // The same layout object stays installed, so a name remembered from the US layout would still
    // say Y here.
    ASSERT_TRUE(setLayout(x.display(), u"de"_qs));
    EXPECT_EQ((KeyCombo{16, KeyCombo::control}).display(), u"Super+Z") << "read afresh after the layout changed";
    EXPECT_EQ(KeyCombo::keyName(41), u"Ö");
    // The installed services point at the local layout, so they are cleared before it is
    // destroyed.
    platform::install({});
}

TEST(XkbKeyboardLayout, withoutADisplayNoKeyHasAName)
{
    EnvironmentGuard noDisplay("DISPLAY", std::nullopt);
    XkbKeyboardLayout layout;
    EXPECT_EQ(layout.characterForKeyCode(9), QString());
}
