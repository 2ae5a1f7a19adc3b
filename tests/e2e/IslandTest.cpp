// The island end to end: the real app on a private Xvfb with openbox, xdotool typing as a
// user would, and another program's line edit as the app the user works in.
#include "TrayAppFixture.h"

#include <QPoint>
#include "paste/KeyCombo.h"
#include "platform/linux/X11Workspace.h"

namespace {

// The island's window is mapped (it is off screen while closed, hovering being off).
bool islandShown()
{
    return xdotool({u"search"_qs, u"--onlyvisible"_qs, u"--name"_qs, u"^Snipwell$"_qs});
}

class IslandTest : public TrayAppTest {
protected:
    // The texts in the history, the last one the latest; the app started; another program's
    // line edit in front.
    void startWithHistory(const QStringList &texts)
    {
        QList<Clip> clips;
        int minutesAgo = int(texts.size());
        for (const QString &text : texts)
            clips.append(textClip(text, minutesAgo--));
        ASSERT_NO_FATAL_FAILURE(addToHistory(clips));
        startApp();
        ASSERT_NO_FATAL_FAILURE(startPasteTarget(m_target));
    }

    // Presses the island's shortcut until the island shows (the app grabs its keys at the end
    // of its launch), then waits a moment for its keyboard grab.
    void openIsland()
    {
        bool shown = false;
        for (int attempt = 0; attempt < 10 && !shown; ++attempt) {
            ASSERT_TRUE(xdotool({u"key"_qs, u"ctrl+super+v"_qs}));
            shown = waitUntil(islandShown, 1000);
        }
        ASSERT_TRUE(shown) << "the island did not open";
        waitUntil([] { return false; }, 300);
    }

    // The shortcut as a person presses it: held for 120 ms, then whatever follows in the
    // same breath (xdotool commands, e.g. typing), with nothing in between.
    static bool pressShortcutThen(const QStringList &following = {})
    {
        return xdotool(QStringList{u"keydown"_qs, u"ctrl+super+v"_qs, u"sleep"_qs, u"0.12"_qs, u"keyup"_qs,
                                   u"ctrl+super+v"_qs} +
                       following);
    }

    // The app is up with its keys grabbed: the island opened and closed once.
    void waitForTheShortcuts()
    {
        ASSERT_NO_FATAL_FAILURE(openIsland());
        ASSERT_TRUE(xdotool({u"key"_qs, u"Escape"_qs}));
        ASSERT_TRUE(waitUntil([] { return !islandShown(); }, 3000));
    }

    // The line edit's text, read until it is the expected one.
    bool targetShows(const QByteArray &expected, int timeoutMs = 5000)
    {
        return waitUntil([&] {
            m_shown += m_target.readAllStandardOutput();
            const QList<QByteArray> lines = m_shown.trimmed().split('\n');
            return lines.last() == expected;
        }, timeoutMs);
    }

    void TearDown() override
    {
        for (QProcess *target : {&m_target, &m_other}) {
            target->terminate();
            target->waitForFinished(5000);
        }
        TrayAppTest::TearDown();
    }

    QProcess m_target;
    QProcess m_other;
    QByteArray m_shown;
};

} // namespace

// Guards against: an island that takes the focus from the user's app (the paste would land
// in the island), or keys that do not reach it.
TEST_F(IslandTest, searchAndPickPasteIntoTheAppTheUserIsIn)
{
    ASSERT_NO_FATAL_FAILURE(startWithHistory({u"apple pie recipe"_qs, u"banana bread"_qs, u"cherry tart"_qs}));
    openIsland();
    EXPECT_EQ(activeWindowName(), "paste target") << "the user's app stays the active window";

    ASSERT_TRUE(xdotool({u"type"_qs, u"--delay"_qs, u"30"_qs, u"apple"_qs}));
    waitUntil([] { return false; }, 300);
    ASSERT_TRUE(xdotool({u"key"_qs, u"Return"_qs}));
    EXPECT_TRUE(targetShows("apple pie recipe")) << m_shown.toStdString();
    EXPECT_TRUE(waitUntil([] { return !islandShown(); }, 3000)) << "a pick closes the island";
    EXPECT_EQ(activeWindowName(), "paste target");

    // The pick moved "apple pie recipe" to the top: the second row is now "cherry tart".
    openIsland();
    ASSERT_TRUE(xdotool({u"key"_qs, u"ctrl+2"_qs}));
    EXPECT_TRUE(targetShows("apple pie recipecherry tart")) << m_shown.toStdString();
}

// Guards against: the keyboard kept by a closed island.
TEST_F(IslandTest, escAndTheShortcutCloseAndGiveTheKeyboardBack)
{
    ASSERT_NO_FATAL_FAILURE(startWithHistory({u"first"_qs}));
    openIsland();
    ASSERT_TRUE(xdotool({u"key"_qs, u"Escape"_qs}));
    EXPECT_TRUE(waitUntil([] { return !islandShown(); }, 3000));
    ASSERT_TRUE(xdotool({u"type"_qs, u"ab"_qs}));
    EXPECT_TRUE(targetShows("ab")) << "typing reaches the app again: " << m_shown.toStdString();

    openIsland();
    ASSERT_TRUE(xdotool({u"key"_qs, u"ctrl+super+v"_qs}));
    EXPECT_TRUE(waitUntil([] { return !islandShown(); }, 3000)) << "the shortcut closes an open island";
    ASSERT_TRUE(xdotool({u"type"_qs, u"cd"_qs}));
    EXPECT_TRUE(targetShows("abcd")) << m_shown.toStdString();
}

// Guards against: a click elsewhere swallowed by the island, or an island left open.
TEST_F(IslandTest, aClickElsewhereClosesTheIslandAndReachesItsWindow)
{
    ASSERT_NO_FATAL_FAILURE(startWithHistory({u"first"_qs}));
    ASSERT_NO_FATAL_FAILURE(startPasteTarget(m_other, u"other window"_qs));
    const QByteArray other = xdotoolOutput({u"search"_qs, u"--name"_qs, u"^other window$"_qs});
    ASSERT_FALSE(other.isEmpty());
    ASSERT_TRUE(xdotool({u"windowmove"_qs, QString::fromUtf8(other.split('\n').first()), u"40"_qs, u"520"_qs}));
    ASSERT_TRUE(xdotool({u"windowactivate"_qs, u"--sync"_qs,
                         QString::fromUtf8(xdotoolOutput({u"search"_qs, u"--name"_qs, u"^paste target$"_qs}))}));
    openIsland();

    ASSERT_TRUE(xdotool({u"mousemove"_qs, u"--sync"_qs, u"120"_qs, u"560"_qs}));
    ASSERT_TRUE(xdotool({u"click"_qs, u"1"_qs}));
    EXPECT_TRUE(waitUntil([] { return !islandShown(); }, 3000));
    EXPECT_TRUE(waitUntil([] { return activeWindowName() == "other window"; }, 3000))
        << "the click reached the window it was aimed at: " << activeWindowName().toStdString();
}

// Guards against: a hover area that never notices the pointer (Xvfb has no compositor, so
// nothing is drawn there), or an island that stays after the pointer left.
TEST_F(IslandTest, restingThePointerAtTheTopOpensTheIslandWhenHoverIsOn)
{
    writePreferences({{u"islandOpensOnHover"_qs, true}, {u"hoverWithoutNotch"_qs, true}});
    ASSERT_NO_FATAL_FAILURE(startWithHistory({u"first"_qs}));
    ASSERT_TRUE(xdotool({u"mousemove"_qs, u"640"_qs, u"700"_qs}));
    ASSERT_FALSE(islandShown()) << "nothing is drawn while it is closed";

    // Moved as a mouse moves it (a warp of the pointer is no movement of the mouse).
    ASSERT_TRUE(xdotool({u"mousemove_relative"_qs, u"--"_qs, u"0"_qs, u"-692"_qs}));
    EXPECT_TRUE(waitUntil(islandShown, 3000)) << "resting at the top centre opens the island";
    EXPECT_EQ(activeWindowName(), "paste target");

    ASSERT_TRUE(xdotool({u"mousemove"_qs, u"640"_qs, u"700"_qs}));
    EXPECT_TRUE(waitUntil([] { return !islandShown(); }, 3000)) << "leaving closes it";
    ASSERT_TRUE(xdotool({u"mousemove_relative"_qs, u"--"_qs, u"-40"_qs, u"-690"_qs}));
    EXPECT_TRUE(waitUntil(islandShown, 3000)) << "and it opens again";
}

// Guards against: an island that opens under a resting pointer and closes again by itself
// (its mask growing over the pointer looked like the pointer coming and going), leaving
// the typing to the app underneath.
TEST_F(IslandTest, theShortcutOpensTheIslandWhereverThePointerRests)
{
    ASSERT_NO_FATAL_FAILURE(startWithHistory({u"apple pie recipe"_qs, u"banana bread"_qs, u"cherry tart"_qs}));
    ASSERT_NO_FATAL_FAILURE(waitForTheShortcuts());
    // The open island spans 326-954 x 0-372 on this 1280 x 800 screen: its middle, its lower
    // part, near its edge, and outside it.
    const QList<QPoint> spots{{640, 200}, {800, 300}, {400, 120}, {640, 600}};
    QByteArray expected;
    for (const QPoint spot : spots) {
        SCOPED_TRACE(QStringLiteral("pointer at %1,%2").arg(spot.x()).arg(spot.y()).toStdString());
        ASSERT_TRUE(xdotool({u"mousemove"_qs, u"--sync"_qs, QString::number(spot.x()), QString::number(spot.y())}));
        ASSERT_TRUE(pressShortcutThen());
        ASSERT_TRUE(waitUntil(islandShown, 3000)) << "the island opens";
        waitUntil([] { return false; }, 1000);
        ASSERT_TRUE(islandShown()) << "and stays open";
        ASSERT_TRUE(xdotool({u"type"_qs, u"--delay"_qs, u"30"_qs, u"banana"_qs}));
        waitUntil([] { return false; }, 300);
        ASSERT_TRUE(xdotool({u"key"_qs, u"Return"_qs}));
        expected += "banana bread";
        EXPECT_TRUE(targetShows(expected)) << "the letters went to the island: " << m_shown.toStdString();
        EXPECT_TRUE(waitUntil([] { return !islandShown(); }, 3000));
    }
}

// Guards against: letters typed as the shortcut is let go that are lost, or that reach the
// app underneath while the island waits for the keyboard.
TEST_F(IslandTest, lettersTypedRightAfterTheShortcutGoToTheSearchField)
{
    ASSERT_NO_FATAL_FAILURE(startWithHistory({u"apple pie recipe"_qs, u"banana bread"_qs, u"cherry tart"_qs}));
    ASSERT_NO_FATAL_FAILURE(waitForTheShortcuts());
    QByteArray expected;
    for (const QString &word : {u"apple"_qs, u"cherry"_qs, u"banana"_qs}) {
        ASSERT_TRUE(pressShortcutThen({u"type"_qs, u"--delay"_qs, u"1"_qs, word}));
        ASSERT_TRUE(waitUntil(islandShown, 3000));
        waitUntil([] { return false; }, 300);
        ASSERT_TRUE(xdotool({u"key"_qs, u"Return"_qs}));
        expected += word == u"apple" ? "apple pie recipe" : word == u"cherry" ? "cherry tart" : "banana bread";
        EXPECT_TRUE(targetShows(expected)) << "every letter reached the island's search and none the app: "
                                           << m_shown.toStdString();
        EXPECT_TRUE(waitUntil([] { return !islandShown(); }, 3000));
    }
}

// Guards against: the island's keyboard grab swallowing the app's other shortcuts.
TEST_F(IslandTest, everyShortcutStillActsWhileTheIslandHoldsTheKeyboard)
{
    ASSERT_NO_FATAL_FAILURE(
        addToHistory({textClip(u"own key"_qs, 3), textClip(u"second latest"_qs, 2), textClip(u"latest"_qs, 1)}));
    {
        // Ctrl+Alt+K pastes "own key".
        std::unique_ptr<Store> store = std::move(Store::open(m_home.path() + u"/.local/share/Snipwell", 5000)).value();
        const QList<Clip> clips = store->recent(10).value();
        const auto own = std::find_if(clips.cbegin(), clips.cend(), [](const Clip &c) { return c.text == u"own key"; });
        ASSERT_NE(own, clips.cend());
        const KeyCombo ctrlAltK{40, KeyCombo::command | KeyCombo::option};
        ASSERT_TRUE(store->setShortcut(own->id, ctrlAltK.storage()).ok());
        // Pinned, it is the island's first row: the island's second row is "latest", while
        // quick paste 2 is the second latest copy.
        ASSERT_TRUE(store->setPinned(own->id, true).ok());
    }
    startApp();
    ASSERT_NO_FATAL_FAILURE(startPasteTarget(m_target));
    ASSERT_NO_FATAL_FAILURE(waitForTheShortcuts());

    openIsland();
    ASSERT_TRUE(xdotool({u"key"_qs, u"ctrl+super+2"_qs}));
    EXPECT_TRUE(waitUntil([] { return !islandShown(); }, 3000)) << "quick paste closes the island";
    EXPECT_TRUE(targetShows("second latest")) << "and pastes the second latest: " << m_shown.toStdString();

    openIsland();
    ASSERT_TRUE(xdotool({u"key"_qs, u"ctrl+alt+k"_qs}));
    EXPECT_TRUE(waitUntil([] { return !islandShown(); }, 3000)) << "a clip's own shortcut closes the island";
    EXPECT_TRUE(targetShows("second latestown key")) << m_shown.toStdString();

    openIsland();
    ASSERT_TRUE(xdotool({u"key"_qs, u"ctrl+super+l"_qs}));
    EXPECT_TRUE(waitUntil([] { return !islandShown(); }, 3000)) << "the Library's shortcut closes the island";
    EXPECT_TRUE(waitUntil([] {
        return xdotool({u"search"_qs, u"--onlyvisible"_qs, u"--name"_qs, u"^Snipwell Library$"_qs});
    }, 5000)) << "and opens the Library";
}

// Guards against: the invisible strip that notices the pointer at the top (no compositor)
// taking the clicks meant for the window under it.
TEST_F(IslandTest, aClickThroughTheHoverStripReachesTheWindowUnderIt)
{
    writePreferences({{u"islandOpensOnHover"_qs, true}, {u"hoverWithoutNotch"_qs, true}});
    ASSERT_NO_FATAL_FAILURE(startWithHistory({u"first"_qs}));
    ASSERT_NO_FATAL_FAILURE(startPasteTarget(m_other, u"other window"_qs));
    const QString other = QString::fromUtf8(xdotoolOutput({u"search"_qs, u"--name"_qs, u"^other window$"_qs}));
    ASSERT_FALSE(other.isEmpty());
    // Its title bar lies under the strip (540-740 x 0-24 on this screen).
    ASSERT_TRUE(xdotool({u"windowmove"_qs, u"--sync"_qs, other.split(u'\n').first(), u"480"_qs, u"0"_qs}));
    ASSERT_TRUE(xdotool({u"windowactivate"_qs, u"--sync"_qs,
                         QString::fromUtf8(xdotoolOutput({u"search"_qs, u"--name"_qs, u"^paste target$"_qs}))}));
    ASSERT_EQ(activeWindowName(), "paste target");

    ASSERT_TRUE(xdotool({u"mousemove"_qs, u"--sync"_qs, u"600"_qs, u"8"_qs, u"click"_qs, u"1"_qs}));
    EXPECT_TRUE(waitUntil([] { return activeWindowName() == "other window"; }, 3000))
        << "the click reached the window under the strip: " << activeWindowName().toStdString();
}
