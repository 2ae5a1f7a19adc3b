// A paste into a real focused window: XTEST key presses through openbox on Xvfb.
#include "TestEnvironment.h"
#include "XServer.h"
#include "paste/Paster.h"
#include "platform/Services.h"
#include "platform/linux/X11Workspace.h"
#include "platform/linux/XTestKeyPoster.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// The X keycodes of the V and Insert keys' positions.
constexpr quint32 keycodeV = 55;
constexpr quint32 keycodeInsert = 118;

// Records the key presses it receives.
class KeyRecorder : public QWindow {
public:
    struct Press {
        Qt::KeyboardModifiers modifiers;
        quint32 keycode;
        bool operator==(const Press &) const = default;
    };
    QList<QKeyCombination> presses;
    QList<Press> nativePresses;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        presses.append(event->keyCombination());
        nativePresses.append({event->modifiers(), event->nativeScanCode()});
    }
};

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A keyboard layout for the scope of the guard, US again after.
class LayoutGuard {
public:
    explicit LayoutGuard(const QString &layout) { m_ok = run(u"setxkbmap"_qs, {layout}); }
    ~LayoutGuard() { run(u"setxkbmap"_qs, {u"us"_qs}); }
    bool ok() const { return m_ok; }

private:
    bool m_ok = false;
};

// Keys held down through XTEST (as the user holds a hot key's modifiers), let go after.
class HeldKeys {
public:
    explicit HeldKeys(const QStringList &keys) : m_keys(keys)
    {
        m_ok = keys.isEmpty() || run(u"xdotool"_qs, QStringList{u"keydown"_qs} + keys);
    }
    ~HeldKeys()
    {
        if (!m_keys.isEmpty())
            run(u"xdotool"_qs, QStringList{u"keyup"_qs} + m_keys);
    }
    bool ok() const { return m_ok; }

private:
    QStringList m_keys;
    bool m_ok = false;
};

class PasterX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_windowManager.isRunning());
        m_window.resize(200, 100);
        m_window.show();
        m_window.requestActivate();
        ASSERT_TRUE(m_poster.canPostEvents()) << "Xvfb has XTEST";
        ASSERT_TRUE(waitUntil([&] { return m_workspace.frontmostApp() && m_window.isActive(); }));
        platform::Services services;
        services.workspace = &m_workspace;
        services.keyPoster = &m_poster;
        services.permissions = &m_poster;
        platform::install(services);
    }
    void TearDown() override { platform::install({}); }

    WindowManager m_windowManager;
    KeyRecorder m_window;
    X11Workspace m_workspace;
    XTestKeyPoster m_poster;
};

} // namespace

TEST_F(PasterX11, ctrlVReachesTheFocusedWindow)
{
    Paster::postPaste(Clip::make(Clip::Kind::text, u"x"_qs, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                 std::nullopt, false, QDateTime::currentDateTimeUtc()));
    EXPECT_TRUE(waitUntil([&] { return m_window.presses.contains(QKeyCombination(Qt::ControlModifier, Qt::Key_V)); }))
        << "Ctrl+V arrives in the focused window";
    EXPECT_FALSE(m_window.presses.contains(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_V)));
}

// Guards against: a hot key's modifiers still held turning Ctrl+V into another shortcut,
// a layout without Latin letters sending Ctrl alone, and the held keys being dropped.
TEST_F(PasterX11, onlyCtrlAndTheVPositionArriveWhateverIsHeldAndWhateverTheLayout)
{
    const struct {
        const char *name;
        const char *layout;
        QStringList held;
        Qt::KeyboardModifiers heldModifiers;
    } cases[] = {
        {"us_nothing_held", "us", {}, {}},
        {"us_super_held", "us", {u"super"_qs}, Qt::MetaModifier},
        {"us_ctrl_super_held", "us", {u"ctrl"_qs, u"super"_qs}, Qt::ControlModifier | Qt::MetaModifier},
        {"us_alt_shift_held", "us", {u"alt"_qs, u"shift"_qs}, Qt::AltModifier | Qt::ShiftModifier},
        {"russian_nothing_held", "ru", {}, {}},
        {"russian_ctrl_super_held", "ru", {u"ctrl"_qs, u"super"_qs}, Qt::ControlModifier | Qt::MetaModifier},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LayoutGuard layout(QString::fromLatin1(c.layout));
        ASSERT_TRUE(layout.ok());
        HeldKeys held(c.held);
        ASSERT_TRUE(held.ok());
        ASSERT_TRUE(waitUntil([&] { return QGuiApplication::queryKeyboardModifiers() == c.heldModifiers; }));
        m_window.nativePresses.clear();

        ASSERT_TRUE(m_poster.post(platform::PasteChord::ctrlV));
        EXPECT_TRUE(waitUntil([&] {
            return m_window.nativePresses.contains(KeyRecorder::Press{Qt::ControlModifier, keycodeV});
        })) << "the V position arrives with Ctrl alone";
        EXPECT_TRUE(waitUntil([&] { return QGuiApplication::queryKeyboardModifiers() == c.heldModifiers; }))
            << "the keys the user holds are down again after the chord";
    }
}

// Guards against: a terminal's chord sent with Ctrl still in it (Ctrl+Shift+Insert is no paste
// in xterm) or without its Shift, while the user still holds the hot key's modifiers.
TEST_F(PasterX11, eachChordArrivesWithOnlyItsOwnModifiers)
{
    const struct {
        const char *name;
        platform::PasteChord chord;
        KeyRecorder::Press press;
    } cases[] = {
        {"ctrl_v", platform::PasteChord::ctrlV, {Qt::ControlModifier, keycodeV}},
        {"ctrl_shift_v", platform::PasteChord::ctrlShiftV, {Qt::ControlModifier | Qt::ShiftModifier, keycodeV}},
        {"shift_insert", platform::PasteChord::shiftInsert, {Qt::ShiftModifier, keycodeInsert}},
    };
    HeldKeys held({u"ctrl"_qs, u"super"_qs});
    ASSERT_TRUE(held.ok());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_window.nativePresses.clear();
        ASSERT_TRUE(m_poster.post(c.chord));
        EXPECT_TRUE(waitUntil([&] { return m_window.nativePresses.contains(c.press); }));
        const auto pasteKeys = std::count_if(m_window.nativePresses.cbegin(), m_window.nativePresses.cend(),
                                             [](const KeyRecorder::Press &press) {
                                                 return press.keycode == keycodeV || press.keycode == keycodeInsert;
                                             });
        EXPECT_EQ(pasteKeys, 1) << "the chord's key arrives once, with no other modifiers";
    }
}

// Guards against: a chord posted while the hot key's own key still holds the keyboard grab,
// and a wait for it that stops the event loop.
TEST_F(PasterX11, thePasteWaitsForTheHotKeysOwnKeyWithoutBlocking)
{
    const KeyRecorder::Press ctrlV{Qt::ControlModifier, keycodeV};
    auto one = std::make_unique<HeldKeys>(QStringList{u"1"_qs});
    ASSERT_TRUE(one->ok());
    ASSERT_TRUE(waitUntil([&] { return m_poster.nonModifierKeyHeld(); }));
    Paster::postPaste(Clip::make(Clip::Kind::text, u"x"_qs, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                 std::nullopt, false, QDateTime::currentDateTimeUtc()));
    int turns = 0;
    waitUntil([&] {
        ++turns;
        return false;
    }, 400);
    EXPECT_GT(turns, 10) << "the event loop kept running while the key was down";
    EXPECT_FALSE(m_window.nativePresses.contains(ctrlV)) << "no chord while the key is down";

    one.reset();
    EXPECT_TRUE(waitUntil([&] { return m_window.nativePresses.contains(ctrlV); })) << "the chord follows the release";
}
