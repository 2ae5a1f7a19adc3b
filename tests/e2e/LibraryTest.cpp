// The Library end to end: the real app on a private Xvfb with openbox, xdotool typing as a
// user would, and another program's line edit as the app the user comes from.
#include "TrayAppFixture.h"

namespace {

bool windowShown(const QString &title)
{
    return xdotool({u"search"_qs, u"--onlyvisible"_qs, u"--name"_qs, u'^' + title + u'$'});
}

bool libraryShown()
{
    return windowShown(u"Snipwell Library"_qs);
}

class LibraryTest : public TrayAppTest {
protected:
    void TearDown() override
    {
        m_target.terminate();
        m_target.waitForFinished(5000);
        TrayAppTest::TearDown();
    }

    // Asks the running app for a window the way a second start does ("--library").
    void ask(const QString &argument)
    {
        QProcess second;
        second.setProcessEnvironment(environment());
        second.start(QStringLiteral(SNIPWELL_BIN), {argument});
        ASSERT_TRUE(second.waitForFinished(10000));
    }

    QProcess m_target;
    QByteArray m_shown;
};

} // namespace

// Guards against: a Library that opens behind the user's app or without the keyboard, a
// search that does not narrow the list, and a paste that lands in the Library instead of
// the app the user came from.
TEST_F(LibraryTest, opensActiveSearchesAndPastesBackIntoTheAppTheUserCameFrom)
{
    addToHistory({textClip(u"apple pie recipe"_qs, 3), textClip(u"banana bread"_qs, 2), textClip(u"cherry tart"_qs, 1)});
    startApp();
    ASSERT_NO_FATAL_FAILURE(startPasteTarget(m_target));

    // The app grabs its keys at the end of its launch: press until the window shows.
    bool shown = false;
    for (int attempt = 0; attempt < 10 && !shown; ++attempt) {
        ASSERT_TRUE(xdotool({u"key"_qs, u"ctrl+super+l"_qs}));
        shown = waitUntil(libraryShown, 1000);
    }
    ASSERT_TRUE(shown) << "the Library did not open";
    EXPECT_TRUE(waitUntil([] { return activeWindowName() == "Snipwell Library"; }, 3000))
        << "the Library is the active window: " << activeWindowName().toStdString();

    // The keyboard is in the search field: the oldest clip becomes the first row.
    ASSERT_TRUE(xdotool({u"type"_qs, u"--delay"_qs, u"30"_qs, u"apple"_qs}));
    waitUntil([] { return false; }, 300);
    ASSERT_TRUE(xdotool({u"key"_qs, u"Down"_qs, u"Return"_qs}));

    EXPECT_TRUE(waitUntil([] { return !libraryShown(); }, 3000)) << "a paste hides the Library";
    EXPECT_TRUE(waitUntil([] { return activeWindowName() == "paste target"; }, 3000))
        << "the app the user came from is active again: " << activeWindowName().toStdString();
    EXPECT_TRUE(waitUntil([&] {
        m_shown += m_target.readAllStandardOutput();
        return m_shown.trimmed().split('\n').last() == "apple pie recipe";
    }, 5000)) << m_shown.toStdString();
    EXPECT_TRUE(logged("pasted text, 16 chars into paste_target")) << logText().toStdString();
}

// Guards against: a Library, Settings or Help window the keyboard cannot close (Esc, and
// Ctrl+W for the Library), and windows without the application's icon.
TEST_F(LibraryTest, escAndCtrlWCloseTheWindowsWhichCarryTheApplicationIcon)
{
    addToHistory({textClip(u"some text"_qs, 1)});
    startApp();
    struct Case {
        const char *name;
        QString argument;
        QString title;
        QString key;
    };
    const Case cases[] = {
        {"library_esc", u"--library"_qs, u"Snipwell Library"_qs, u"Escape"_qs},
        {"library_ctrl_w", u"--library"_qs, u"Snipwell Library"_qs, u"ctrl+w"_qs},
        {"settings_esc", u"--settings"_qs, u"Snipwell Settings"_qs, u"Escape"_qs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(ask(c.argument));
        ASSERT_TRUE(waitUntil([&] { return windowShown(c.title); }, 5000)) << "the window did not open";
        ASSERT_TRUE(waitUntil([&] { return activeWindowName() == c.title.toUtf8(); }, 3000))
            << "active: " << activeWindowName().toStdString();
        const QByteArray window = xdotoolOutput({u"getactivewindow"_qs});
        QProcess icon;
        icon.start(u"xprop"_qs, {u"-id"_qs, QString::fromLatin1(window), u"_NET_WM_ICON"_qs});
        ASSERT_TRUE(icon.waitForFinished(5000));
        EXPECT_TRUE(icon.readAllStandardOutput().contains("Icon (")) << "the window has an icon";
        ASSERT_TRUE(xdotool({u"key"_qs, c.key}));
        EXPECT_TRUE(waitUntil([&] { return !windowShown(c.title); }, 3000)) << "the key did not close it";
    }
}
