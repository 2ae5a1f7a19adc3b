// Pasting for real: a clip written to the X11 clipboard by the monitor, then Ctrl+V posted
// with XTEST into another program's focused line edit; and the whole app pasting into xterm
// and from the Library into the app the user came from.
#include "TrayAppFixture.h"
#include "capture/Monitor.h"
#include "paste/Paster.h"
#include "platform/Services.h"
#include "platform/linux/QtPasteboard.h"
#include "platform/linux/X11Workspace.h"
#include "platform/linux/XcbClipboardReader.h"
#include "platform/linux/XTestKeyPoster.h"

#include <QThread>

namespace {

class PasteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_windowManager.isRunning());
        m_store = std::move(Store::open(m_folder.path(), 5000)).value();
        platform::Services services;
        services.pasteboard = &m_pasteboard;
        services.clipboardReader = &m_reader;
        services.workspace = &m_workspace;
        services.keyPoster = &m_poster;
        services.permissions = &m_poster;
        platform::install(services);
    }

    void TearDown() override
    {
        platform::install({});
    }

    QTemporaryDir m_folder;
    std::unique_ptr<Store> m_store;
    QtPasteboard m_pasteboard;
    XcbClipboardReader m_reader;
    X11Workspace m_workspace;
    XTestKeyPoster m_poster;
    WindowManager m_windowManager;
};

} // namespace

// Guards against: a clip written back being saved again, or not being what other programs paste.
TEST_F(PasteTest, monitorWriteIsWhatOtherProgramsPasteAndIsNotSavedAgain)
{
    Monitor monitor(m_pasteboard, m_reader, m_workspace, *m_store);
    monitor.start();
    Clip clip = Clip::make(Clip::Kind::text, u"written back"_qs, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                           std::nullopt, false, QDateTime::currentDateTimeUtc().addSecs(-60));
    ASSERT_TRUE(m_store->add(clip, std::nullopt).ok());

    monitor.write(clip);
    EXPECT_EQ(pasteWithXclip(), "written back");
    waitUntil([] { return false; }, 600); // the change hint and a poll run meanwhile
    monitor.tick();
    EXPECT_EQ(m_store->count().value(), 1) << "nothing new is saved";
    EXPECT_GT(m_store->clip(clip.id).value()->lastUsedAt, clip.lastUsedAt) << "the clip is marked used";
}

TEST_F(PasteTest, postPasteTypesTheClipIntoTheFocusedLineEdit)
{
    QProcess target;
    target.start(QStringLiteral(PASTE_TARGET_BIN), {});
    ASSERT_TRUE(target.waitForStarted(5000));
    ASSERT_TRUE(waitUntil([&] { return target.canReadLine(); }, 10000));
    ASSERT_EQ(target.readLine().trimmed(), "ready");
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<platform::RunningApp> app = m_workspace.frontmostApp();
        return app && app->pid == target.processId();
    })) << "the line edit's window is the active one";

    Monitor monitor(m_pasteboard, m_reader, m_workspace, *m_store);
    const Clip clip = Clip::make(Clip::Kind::text, u"pasted for real"_qs, std::nullopt, std::nullopt, std::nullopt,
                                 std::nullopt, std::nullopt, false, QDateTime::currentDateTimeUtc());
    ASSERT_TRUE(m_store->add(clip, std::nullopt).ok());
    monitor.write(clip);
    Paster::postPaste(clip);

    QByteArray typed;
    EXPECT_TRUE(waitUntil([&] {
        typed += target.readAllStandardOutput();
        return typed.contains("pasted for real");
    }, 5000)) << typed.toStdString();
    target.terminate();
    target.waitForFinished(5000);
}

namespace {

bool windowShown(const QString &title)
{
    return xdotool({u"search"_qs, u"--onlyvisible"_qs, u"--name"_qs, u"^"_qs + title + u"$"_qs});
}

// Presses the keys until the window with that title shows: the app grabs its keys at the
// end of its launch.
bool pressUntilShown(const QString &keys, const QString &title)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (!xdotool({u"key"_qs, keys}))
            return false;
        if (waitUntil([&] { return windowShown(title); }, 1000))
            return true;
    }
    return false;
}

// The real app pasting into the apps people paste into.
class AppPasteTest : public TrayAppTest {
protected:
    void TearDown() override
    {
        for (QProcess *target : {&m_first, &m_second}) {
            target->terminate();
            target->waitForFinished(5000);
        }
        TrayAppTest::TearDown();
    }

    // The last text the paste target's line edit showed, read until it is the expected one.
    static bool shows(QProcess &target, QByteArray &shown, const QByteArray &expected)
    {
        return waitUntil([&] {
            shown += target.readAllStandardOutput();
            return shown.trimmed().split('\n').last() == expected;
        }, 5000);
    }

    QProcess m_first;
    QProcess m_second;
    QByteArray m_firstShown;
    QByteArray m_secondShown;
};

} // namespace

// Guards against: xterm getting Ctrl+Shift+V, which it takes as "insert the next key
// literally": nothing is pasted, the next Return arrives as ^M, and the log says "pasted".
TEST_F(AppPasteTest, aPickPastesIntoXtermAndReturnStillEndsTheLine)
{
    addToHistory({textClip(u"typed into xterm"_qs, 1)});
    startApp();
    QTemporaryDir folder;
    const QString typed = folder.path() + u"/typed"_qs;
    // cat reads the terminal line by line: a line reaches the file only once Return ends it.
    m_first.start(u"xterm"_qs, {u"-title"_qs, u"xterm target"_qs, u"-e"_qs, u"sh"_qs, u"-c"_qs, u"cat > \"$0\""_qs,
                                typed});
    ASSERT_TRUE(m_first.waitForStarted(5000));
    ASSERT_TRUE(waitUntil([] { return activeWindowName() == "xterm target"; }, 10000)) << "xterm is the active window";

    ASSERT_TRUE(pressUntilShown(u"ctrl+super+v"_qs, u"Snipwell"_qs)) << "the island did not open";
    waitUntil([] { return false; }, 300); // the island takes the keyboard
    ASSERT_TRUE(xdotool({u"key"_qs, u"Return"_qs}));
    ASSERT_TRUE(logged("pasted text, 16 chars into XTerm", 5000)) << logText().toStdString();
    ASSERT_TRUE(xdotool({u"key"_qs, u"Return"_qs}));

    QByteArray written;
    EXPECT_TRUE(waitUntil([&] {
        QFile file(typed);
        written = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return !written.isEmpty();
    }, 5000));
    EXPECT_EQ(written, "typed into xterm\n") << "the clip and nothing else, ended by the Return";
}

// Guards against: a minimised Library keeping the app it was first opened from as the
// target, when it was opened again from another app.
TEST_F(AppPasteTest, aMinimisedLibraryOpenedFromAnotherAppPastesThere)
{
    addToHistory({textClip(u"for the second app"_qs, 1)});
    startApp();
    ASSERT_NO_FATAL_FAILURE(startPasteTarget(m_first, u"first app"_qs));
    ASSERT_TRUE(pressUntilShown(u"ctrl+super+l"_qs, u"Snipwell Library"_qs));
    ASSERT_TRUE(waitUntil([] { return activeWindowName() == "Snipwell Library"; }, 3000));
    ASSERT_TRUE(xdotool({u"getactivewindow"_qs, u"windowminimize"_qs}));
    ASSERT_TRUE(waitUntil([] { return !windowShown(u"Snipwell Library"_qs); }, 3000)) << "the Library is minimised";

    ASSERT_NO_FATAL_FAILURE(startPasteTarget(m_second, u"second app"_qs));
    ASSERT_TRUE(pressUntilShown(u"ctrl+super+l"_qs, u"Snipwell Library"_qs));
    ASSERT_TRUE(waitUntil([] { return activeWindowName() == "Snipwell Library"; }, 3000));
    ASSERT_TRUE(xdotool({u"key"_qs, u"Down"_qs, u"Return"_qs})); // the first row, then pick it

    EXPECT_TRUE(shows(m_second, m_secondShown, "for the second app")) << m_secondShown.toStdString();
    m_firstShown += m_first.readAllStandardOutput();
    EXPECT_FALSE(m_firstShown.contains("for the second app"));
}

// Guards against: Snipwell run from its build folder (no desktop entry installed) taking its
// own Settings window for the user's app, so a Library paste is typed into Settings.
TEST_F(AppPasteTest, aLibraryOpenedOverSettingsPastesIntoTheUsersApp)
{
    addToHistory({textClip(u"back to my app"_qs, 1)});
    startApp();
    ASSERT_NO_FATAL_FAILURE(startPasteTarget(m_first, u"my app"_qs));
    ASSERT_TRUE(pressUntilShown(u"ctrl+super+l"_qs, u"Snipwell Library"_qs));
    ASSERT_TRUE(waitUntil([] { return activeWindowName() == "Snipwell Library"; }, 3000));
    ASSERT_TRUE(xdotool({u"key"_qs, u"Down"_qs, u"Return"_qs})); // the first row, then pick it
    ASSERT_TRUE(shows(m_first, m_firstShown, "back to my app")) << m_firstShown.toStdString();

    QProcess settings;
    settings.setProcessEnvironment(environment());
    settings.start(QStringLiteral(SNIPWELL_BIN), {u"--settings"_qs});
    ASSERT_TRUE(settings.waitForFinished(10000));
    ASSERT_TRUE(waitUntil([] { return activeWindowName().startsWith("Snipwell Settings"); }, 5000))
        << activeWindowName().toStdString();
    ASSERT_TRUE(pressUntilShown(u"ctrl+super+l"_qs, u"Snipwell Library"_qs));
    ASSERT_TRUE(waitUntil([] { return activeWindowName() == "Snipwell Library"; }, 3000));
    ASSERT_TRUE(xdotool({u"key"_qs, u"Down"_qs, u"Return"_qs})); // the first row, then pick it

    EXPECT_TRUE(shows(m_first, m_firstShown, "back to my appback to my app")) << m_firstShown.toStdString();
    EXPECT_TRUE(waitUntil([&] { return logText().count("pasted text, 14 chars into paste_target") == 2; }, 3000))
        << logText().toStdString();
    EXPECT_FALSE(logText().contains("into snipwell"));
}
