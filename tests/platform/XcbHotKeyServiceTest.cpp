// Global shortcuts as key grabs on this binary's private Xvfb, pressed with xdotool (XTEST),
// as another program would see the keyboard.
#include "TestEnvironment.h"
#include "platform/linux/XcbHotKeyService.h"

#include <QKeyEvent>
#include <QProcess>
#include <QWindow>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr quint32 ctrlSuper = 0x1100; // the stored Command + Control bits
constexpr quint32 keyV = 9, keyN = 45;

bool setLayout(const QString &layout)
{
    QProcess setxkbmap;
    setxkbmap.start(u"setxkbmap"_qs, {layout});
    return setxkbmap.waitForFinished(10000) && setxkbmap.exitCode() == 0;
}

// Takes Num Lock out of the modifier mapping, as on keyboards without one.
bool clearNumLockModifier()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    std::unique_ptr<xcb_get_modifier_mapping_reply_t, decltype(&std::free)> mapping(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr), &std::free);
    if (!mapping) {
        xcb_disconnect(connection);
        return false;
    }
    const int perModifier = mapping->keycodes_per_modifier;
    QList<xcb_keycode_t> keys(xcb_get_modifier_mapping_keycodes(mapping.get()),
                              xcb_get_modifier_mapping_keycodes(mapping.get()) + 8 * perModifier);
    std::fill_n(keys.begin() + 4 * perModifier, perModifier, 0); // Mod2, where Num Lock sits
    std::unique_ptr<xcb_set_modifier_mapping_reply_t, decltype(&std::free)> set(
        xcb_set_modifier_mapping_reply(connection, xcb_set_modifier_mapping(connection, perModifier, keys.data()),
                                       nullptr),
        &std::free);
    const bool done = set && set->status == XCB_MAPPING_STATUS_SUCCESS;
    xcb_disconnect(connection);
    return done;
}

class XcbHotKeyServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_service.setPressHandler([this](int id) { m_pressed.append(id); });
    }

    void TearDown() override { ASSERT_TRUE(setLayout(u"us"_qs)); }

    // Presses the keys and waits for the presses that follow to arrive (or for 300 ms of quiet).
    QList<int> pressAndCollect(const QString &keys)
    {
        m_pressed.clear();
        EXPECT_TRUE(xdotool({u"key"_qs, keys}));
        waitUntil([] { return false; }, 300);
        return m_pressed;
    }

    XcbHotKeyService m_service;
    QList<int> m_pressed;
};

} // namespace

TEST_F(XcbHotKeyServiceTest, aGrabbedCombinationIsDeliveredByIdWhateverTheLocks)
{
    platform::HotKeyService::Handle island = 0, queue = 0;
    ASSERT_EQ(m_service.registerHotKey(keyV, ctrlSuper, 1, island), 0);
    ASSERT_EQ(m_service.registerHotKey(keyN, ctrlSuper, 2, queue), 0);

    EXPECT_EQ(pressAndCollect(u"ctrl+super+v"_qs), QList<int>{1});
    EXPECT_EQ(pressAndCollect(u"ctrl+super+n"_qs), QList<int>{2});
    EXPECT_EQ(pressAndCollect(u"ctrl+v"_qs), QList<int>()) << "other modifiers are another combination";
    EXPECT_EQ(pressAndCollect(u"ctrl+super+shift+v"_qs), QList<int>());

    for (const QString &lock : {u"Caps_Lock"_qs, u"Num_Lock"_qs}) {
        ASSERT_TRUE(xdotool({u"key"_qs, lock}));
        EXPECT_EQ(pressAndCollect(u"ctrl+super+v"_qs), QList<int>{1}) << lock.toStdString() << " on";
    }
    ASSERT_TRUE(xdotool({u"key"_qs, u"Caps_Lock"_qs, u"Num_Lock"_qs}));

    m_service.unregisterHotKey(island);
    EXPECT_EQ(pressAndCollect(u"ctrl+super+v"_qs), QList<int>());
    EXPECT_EQ(pressAndCollect(u"ctrl+super+n"_qs), QList<int>{2});
    m_service.unregisterHotKey(queue);
}

TEST_F(XcbHotKeyServiceTest, aCombinationHeldElsewhereIsRefused)
{
    platform::HotKeyService::Handle handle = 0, other = 0;
    ASSERT_EQ(m_service.registerHotKey(keyV, ctrlSuper, 1, handle), 0);

    XcbHotKeyService otherClient(XcbHotKeyService::Connection::own);
    EXPECT_EQ(otherClient.registerHotKey(keyV, ctrlSuper, 7, other), XcbHotKeyService::refusedStatus);
    EXPECT_EQ(m_service.registerHotKey(keyV, ctrlSuper, 9, other), XcbHotKeyService::refusedStatus)
        << "this program's own combination";
    EXPECT_EQ(m_service.registerHotKey(10, ctrlSuper, 9, other), XcbHotKeyService::unknownKeyStatus);
    EXPECT_EQ(pressAndCollect(u"ctrl+super+v"_qs), QList<int>{1}) << "the refusals left the first grab alone";

    m_service.unregisterHotKey(handle);
    EXPECT_EQ(otherClient.registerHotKey(keyV, ctrlSuper, 7, other), 0) << "released for other programs";
    otherClient.unregisterHotKey(other);
}

TEST_F(XcbHotKeyServiceTest, grabsAreMadeAgainWhenTheKeyboardMappingChanges)
{
    platform::HotKeyService::Handle handle = 0;
    ASSERT_EQ(m_service.registerHotKey(keyV, ctrlSuper, 1, handle), 0);
    ASSERT_TRUE(setLayout(u"de"_qs));
    waitUntil([] { return false; }, 300); // the mapping notices arrive
    // The V position types V on a German layout as well.
    EXPECT_EQ(pressAndCollect(u"ctrl+super+v"_qs), QList<int>{1});
    m_service.unregisterHotKey(handle);
}

TEST_F(XcbHotKeyServiceTest, holdingACombinationCountsOnce)
{
    platform::HotKeyService::Handle handle = 0;
    ASSERT_EQ(m_service.registerHotKey(keyV, ctrlSuper, 1, handle), 0);
    m_pressed.clear();
    ASSERT_TRUE(xdotool({u"keydown"_qs, u"ctrl+super+v"_qs}));
    waitUntil([] { return false; }, 1500); // past the server's repeat delay
    ASSERT_TRUE(xdotool({u"keyup"_qs, u"ctrl+super+v"_qs}));
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(m_pressed, QList<int>{1});
    m_service.unregisterHotKey(handle);
}

// Guards against: no plain grab at all on a keyboard without Num Lock.
TEST_F(XcbHotKeyServiceTest, aKeyboardWithoutNumLockStillGetsThePlainGrab)
{
    platform::HotKeyService::Handle before = 0, after = 0;
    ASSERT_EQ(m_service.registerHotKey(keyV, ctrlSuper, 1, before), 0);
    ASSERT_TRUE(clearNumLockModifier());
    waitUntil([] { return false; }, 300); // the mapping notice arrives and the grab is made again
    ASSERT_EQ(m_service.registerHotKey(keyN, ctrlSuper, 2, after), 0);
    EXPECT_EQ(pressAndCollect(u"ctrl+super+v"_qs), QList<int>{1});
    EXPECT_EQ(pressAndCollect(u"ctrl+super+n"_qs), QList<int>{2});
    m_service.unregisterHotKey(before);
    m_service.unregisterHotKey(after);
    ASSERT_TRUE(setLayout(u"us"_qs)); // restores the modifier mapping
}

namespace {

// A window of this program that counts the keys it gets.
class KeyWindow : public QWindow {
public:
    KeyWindow()
    {
        setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        setGeometry(100, 100, 200, 100);
    }
    QString typed;

protected:
    void keyPressEvent(QKeyEvent *event) override { typed += event->text(); }
};

} // namespace

// Guards against: a window of the app that cannot take the keyboard while the shortcut that
// opened it is still held (the letters typed as it is let go went to another app), and
// shortcuts that die while a window of the app holds the keyboard.
TEST_F(XcbHotKeyServiceTest, theAppsWindowTakesTheKeyboardAtOnceAndShortcutsStillArrive)
{
    platform::HotKeyService::Handle island = 0, queue = 0;
    ASSERT_EQ(m_service.registerHotKey(keyV, ctrlSuper, 1, island), 0);
    ASSERT_EQ(m_service.registerHotKey(keyN, ctrlSuper, 2, queue), 0);
    KeyWindow window;
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.isExposed(); }, 3000));

    bool grabbedWhileHeld = false;
    m_service.setPressHandler([&](int id) {
        m_pressed.append(id);
        if (id == 1)
            grabbedWhileHeld = window.setKeyboardGrabEnabled(true);
    });
    m_pressed.clear();
    // Held, and the letters typed the moment it is let go; this process answers meanwhile,
    // as the app would.
    QProcess user;
    user.start(u"xdotool"_qs, {u"keydown"_qs, u"ctrl+super+v"_qs, u"sleep"_qs, u"0.3"_qs, u"keyup"_qs,
                               u"ctrl+super+v"_qs, u"type"_qs, u"--delay"_qs, u"1"_qs, u"abc"_qs});
    EXPECT_TRUE(waitUntil([&] { return window.typed == u"abc"; }, 3000)) << window.typed.toStdString();
    ASSERT_TRUE(waitUntil([&] { return user.state() == QProcess::NotRunning; }, 3000));
    EXPECT_TRUE(grabbedWhileHeld);

    EXPECT_EQ(pressAndCollect(u"ctrl+super+n"_qs), QList<int>{2}) << "a shortcut while the window holds the keyboard";
    EXPECT_EQ(window.typed, u"abc"_qs) << "and the window does not get it as a key";
    window.setKeyboardGrabEnabled(false);
    m_service.unregisterHotKey(island);
    m_service.unregisterHotKey(queue);
}
