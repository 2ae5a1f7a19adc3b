// The island end to end: the real app on a private Xvfb with openbox, xdotool typing as a
// user would, and another program's line edit as the app the user works in.
#include "TrayAppFixture.h"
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

// Guards against: an invisible hover area that never reports the pointer (Xvfb has no
// compositor), or an island that stays after the pointer left.
TEST_F(IslandTest, restingThePointerAtTheTopOpensTheIslandWhenHoverIsOn)
{
    writePreferences({{u"islandOpensOnHover"_qs, true}, {u"hoverWithoutNotch"_qs, true}});
    ASSERT_NO_FATAL_FAILURE(startWithHistory({u"first"_qs}));
    ASSERT_TRUE(xdotool({u"mousemove"_qs, u"640"_qs, u"700"_qs}));
    ASSERT_FALSE(islandShown()) << "nothing is drawn while it is closed";

    ASSERT_TRUE(xdotool({u"mousemove"_qs, u"640"_qs, u"8"_qs}));
    EXPECT_TRUE(waitUntil(islandShown, 3000)) << "resting at the top centre opens the island";
    EXPECT_EQ(activeWindowName(), "paste target");

    ASSERT_TRUE(xdotool({u"mousemove"_qs, u"640"_qs, u"700"_qs}));
    EXPECT_TRUE(waitUntil([] { return !islandShown(); }, 3000)) << "leaving closes it";
    ASSERT_TRUE(xdotool({u"mousemove"_qs, u"600"_qs, u"10"_qs}));
    EXPECT_TRUE(waitUntil(islandShown, 3000)) << "and it opens again";
}
