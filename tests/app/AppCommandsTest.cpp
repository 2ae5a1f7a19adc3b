// The tray menu and the app's commands (clearing, the retention limit, the quit work, the
// failure to open the history), with the alerts answered by the test.
#include "AppFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QPushButton>

#include "settings/GeneralTab.h"
#include "settings/HelpView.h"
#include "settings/SettingsView.h"
#include "ui/ShortcutRecorder.h"
#include "settings/ShortcutRow.h"
#include "settings/SetupView.h"

namespace {

// Starts each test from default preferences and known key names, and adds helpers for image clips
// and for reading the history back as plain strings.
class AppCommandsTest : public AppDelegateTest {
protected:
    void SetUp() override
    {
        // A limit or quit setting left by an earlier test would break the checks that nothing is
        // saved after a cancel and that clearing at quit is off.
        Defaults::shared().remove(PrefKey::retentionLimit);
        Defaults::shared().remove(PrefKey::clearOnQuit);
        // Shortcut titles are spelled with these characters, so they are set before the base
        // SetUp() makes the delegate. Key 7 becomes X for the changed shortcut in menuTitles.
        for (const auto &[key, character] : {std::pair{keyV, u"v"_qs}, {keyL, u"l"_qs}, {keyN, u"n"_qs}, {7u, u"x"_qs}})
            m_layout.setCharacter(key, character);
        AppDelegateTest::SetUp();
    }

    // Stores a real 4 by 3 PNG dated the given minutes back. The clip returned is the one the
    // store hands back, whose imageFile blobPath() needs.
    Clip addImage(int minutesAgo, bool pinned = false)
    {
        const QByteArray png = testPng(4, 3);
        Clip clip = Clip::make(Clip::Kind::image, std::nullopt, std::nullopt, png, QSize(4, 3), std::nullopt,
                               std::nullopt, false, QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo));
        clip.pinned = pinned;
        const Result<Store::Added> added = store().add(clip, png);
        EXPECT_TRUE(added.ok());
        return added.value().clip;
    }

    // Only for clips with an image file: the optional is dereferenced unchecked, so a text clip
    // must not be passed.
    QString blobPath(const Clip &clip) { return store().blobsDirectory() + u'/' + *clip.imageFile; }

    // The history in the order recent() gives it, at most 100 entries, with a clip that has no
    // text shown as [image].
    QStringList texts()
    {
        QStringList list;
        const Result<QList<Clip>> recent = store().recent(100);
        for (const Clip &clip : recent.value())
            list.append(clip.text.value_or(u"[image]"_qs));
        return list;
    }
};

} // namespace

// Guards against: a menu that names stale shortcuts or counts, or offers what cannot be done.
TEST_F(AppCommandsTest, menuTitles)
{
    const struct {
        const char *name;
        int clips;
        int queued;
        bool canPaste;
        std::optional<KeyCombo> islandShortcut;
        StatusMenu::Titles titles;
    } cases[] = {
        {"one clip",
         1, 0, true, std::nullopt,
         {u"1 clip stashed"_qs, u"Open Snipwell (Ctrl+Super+V)"_qs, u"Open Library (Ctrl+Super+L)"_qs,
          u"Clear Paste Queue (0 left, Ctrl+Super+N pastes the next)"_qs, false, false}},
        {"no clips",
         0, 0, true, std::nullopt,
         {u"0 clips stashed"_qs, u"Open Snipwell (Ctrl+Super+V)"_qs, u"Open Library (Ctrl+Super+L)"_qs,
          u"Clear Paste Queue (0 left, Ctrl+Super+N pastes the next)"_qs, false, false}},
        {"three queued, pasting not possible",
         12, 3, false, std::nullopt,
         {u"12 clips stashed"_qs, u"Open Snipwell (Ctrl+Super+V)"_qs, u"Open Library (Ctrl+Super+L)"_qs,
          u"Clear Paste Queue (3 left, Ctrl+Super+N pastes the next)"_qs, true, true}},
        {"a changed island shortcut",
         2, 0, true, KeyCombo{7, KeyCombo::control | KeyCombo::option},
         {u"2 clips stashed"_qs, u"Open Snipwell (Alt+Super+X)"_qs, u"Open Library (Ctrl+Super+L)"_qs,
          u"Clear Paste Queue (0 left, Ctrl+Super+N pastes the next)"_qs, false, false}},
    };
    // titles() gets the counts as arguments but the shortcuts from the preferences, so each case
    // writes its own first. A case without one passes nullopt, which brings back Ctrl+Super+V. In
    // the last case control shows as Super and option as Alt, giving Alt+Super+X.
    for (const auto &c : cases) {
        Prefs::setShortcut(PrefKey::shortcutIsland,
                           c.islandShortcut ? std::optional(c.islandShortcut->storage()) : std::nullopt);
        EXPECT_EQ(StatusMenu::titles(c.clips, c.queued, c.canPaste), c.titles) << c.name;
    }
}

// A missing tray icon must not stop the launch: the status menu object and the clipboard monitor
// are still made, and the log mentions the tray a single time.
TEST_F(AppCommandsTest, withoutATrayTheAppRunsAndSaysSoOnce)
{
    // Qt's offscreen platform has no tray, like stock GNOME.
    EXPECT_FALSE(m_delegate->statusMenu()->trayIcon());
    EXPECT_EQ(logMessages().filter(u"tray: none"_qs).size(), 1);
    EXPECT_TRUE(m_delegate->monitor());
}

TEST_F(AppCommandsTest, theMenuInItsOrderWithTitlesOfTheMomentItOpens)
{
    add(u"one"_qs, 1);
    QMenu *menu = m_delegate->statusMenu()->menu();
    // The menu is never popped up here, so the signal that refreshes its titles is sent by hand.
    emit menu->aboutToShow();
    QStringList shown;
    for (const QAction *action : menu->actions()) {
        // Hidden actions are left out, so the list is what a user would see. With an empty queue
        // and pasting allowed, neither Clear Paste Queue nor Allow Pasting... may appear.
        if (action->isVisible())
            shown.append(action->isSeparator() ? u"--"_qs : action->text());
    }
    EXPECT_EQ(shown, (QStringList{u"1 clip stashed"_qs, u"--"_qs, u"Open Snipwell (Ctrl+Super+V)"_qs,
                                  u"Open Library (Ctrl+Super+L)"_qs, u"--"_qs, u"Clear History..."_qs, u"--"_qs,
                                  u"Settings..."_qs, u"Check for Updates..."_qs, u"Snipwell Help"_qs, u"--"_qs,
                                  u"Quit Snipwell"_qs}));

    // One queued clip and a refused paste bring out the two items hidden above. The signal has to
    // be sent again, since the menu shows the state of the moment it opens.
    m_delegate->enqueue({store().recent(1).value().first()}, false);
    m_poster.setAllowed(false);
    emit menu->aboutToShow();
    QStringList titles;
    for (const QAction *action : menu->actions()) {
        if (action->isVisible())
            titles.append(action->text());
    }
    EXPECT_TRUE(titles.contains(u"Clear Paste Queue (1 left, Ctrl+Super+N pastes the next)"_qs));
    EXPECT_TRUE(titles.contains(u"Allow Pasting..."_qs));
}

// Guards against: clearing without asking, or losing pinned clips the user meant to keep.
TEST_F(AppCommandsTest, clearHistoryAsksAndKeepsPinnedClipsWhenTicked)
{
    // Button 0 is Clear History and button 1 is Cancel, in the order the alert lists them. The
    // first row also shows the order of recent(): the pinned clip leads although it is the oldest,
    // then the plain one from a minute ago, then the image from two.
    const struct {
        const char *name;
        int button;
        bool keepPinned;
        QStringList left;
        const char *logged;
    } cases[] = {
        {"cancelled", 1, true, {u"pinned"_qs, u"plain"_qs, u"[image]"_qs}, nullptr},
        {"pinned kept", 0, true, {u"pinned"_qs}, "history cleared by hand (pinned clips kept)"},
        {"pinned too", 0, false, {}, "history cleared by hand (pinned clips too)"},
    };
    for (const auto &c : cases) {
        // Pinned clips go too, so nothing left by the case before, such as the three clips of the
        // cancelled one, is counted in this one.
        ASSERT_TRUE(store().clear(true).ok());
        add(u"pinned"_qs, 3, false, true);
        const Clip image = addImage(2);
        add(u"plain"_qs, 1);
        clearLog();
        // The answer is set beforehand because clearHistory() asks and acts within the one call.
        m_alerts.answerWith(c.button, c.keepPinned);
        m_delegate->clearHistory();

        const platform::Alerts::Question &asked = m_alerts.asked().last();
        EXPECT_EQ(asked.message, u"Clear your Snipwell history?") << c.name;
        EXPECT_EQ(asked.informative, u"Every clip is removed. This can't be undone.") << c.name;
        EXPECT_EQ(asked.buttons, (QStringList{u"Clear History"_qs, u"Cancel"_qs})) << c.name;
        EXPECT_EQ(asked.defaultButton, 1) << c.name << ": Return must not clear the history";
        EXPECT_EQ(asked.checkBox, u"Keep pinned clips"_qs) << c.name;
        EXPECT_EQ(texts(), c.left) << c.name;
        // The image is not pinned, so its file must be gone after either way of clearing and still
        // there after a cancel.
        EXPECT_EQ(QFile::exists(blobPath(image)), c.button != 0) << c.name << ": the image file goes with its clip";
        // A null text in the table means that no such line may be logged, which is the cancelled
        // case.
        EXPECT_EQ(logMessages().filter(u"history cleared"_qs),
                  c.logged ? QStringList{QString::fromUtf8(c.logged)} : QStringList())
            << c.name;
    }
}

// Guards against: clips removed without a question, or a question for a raised limit.
TEST_F(AppCommandsTest, retentionAsksOnlyWhenClipsWouldGo)
{
    // The question writes the limit with the default locale's grouping, so US English is needed to
    // get 1,000 on every machine. The last line of the test sets the C locale again.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    {
        // Written through a connection of its own: no view refreshes after each of them.
        std::unique_ptr<Store> writer = std::move(Store::open(m_data.path(), 5000)).value();
        // The clips are one second apart, from 2000 seconds ago to 999 seconds ago, so their ages
        // are distinct and clips 0 and 1 are the oldest. The writer's own limit of 5000 keeps all
        // 1002.
        for (int i = 0; i < 1002; ++i) {
            const Clip clip = Clip::make(Clip::Kind::text, u"clip " + QString::number(i), std::nullopt,
                                         std::nullopt, std::nullopt, std::nullopt, std::nullopt, false,
                                         QDateTime::currentDateTimeUtc().addSecs(-2000 + i));
            ASSERT_TRUE(writer->add(clip, std::nullopt).ok());
        }
    }
    // Older than all the others at 5000 minutes, so it would be the first to go if pinned clips
    // counted towards the limit.
    add(u"pinned"_qs, 5000, false, true);

    // Cancel. The question must speak of 1002 - 1000 = 2 clips, leaving the pinned one out, and
    // afterwards all 1002 + 1 = 1003 are still there.
    m_alerts.answerWith(1);
    EXPECT_FALSE(m_delegate->setRetention(1000)) << "cancelled";
    ASSERT_EQ(m_alerts.asked().size(), 1);
    EXPECT_EQ(m_alerts.asked().last().message, u"Keep only the last 1,000 clips?");
    EXPECT_EQ(m_alerts.asked().last().informative,
              u"2 older clips are removed now. Pinned clips stay. This can't be undone.");
    EXPECT_EQ(m_alerts.asked().last().buttons, (QStringList{u"Remove 2"_qs, u"Cancel"_qs}));
    EXPECT_FALSE(Defaults::shared().value(PrefKey::retentionLimit).isValid()) << "nothing saved";
    EXPECT_EQ(store().count().value(), 1003);

    // Now the same limit is accepted: 1000 unpinned clips and the pinned one make 1001.
    m_alerts.answerWith(0);
    clearLog();
    EXPECT_TRUE(m_delegate->setRetention(1000));
    EXPECT_EQ(Defaults::shared().value(PrefKey::retentionLimit).toInt(), 1000);
    EXPECT_EQ(store().count().value(), 1001) << "a thousand of the user's clips and the pinned one";
    EXPECT_TRUE(logMessages().contains(u"keeping the last 1000 clips"_qs));

    // The number of questions so far. It has to stay the same through the next two calls, which
    // remove nothing.
    const qsizetype questions = m_alerts.asked().size();
    EXPECT_TRUE(m_delegate->setRetention(25000));
    EXPECT_EQ(m_alerts.asked().size(), questions) << "raising the limit never asks";
    EXPECT_TRUE(m_delegate->setRetention(Store::noLimit));
    EXPECT_EQ(m_alerts.asked().size(), questions) << "no limit removes nothing, so it never asks";
    // No limit is saved as -1, which keeps it apart from the 0 given next.
    EXPECT_EQ(Defaults::shared().value(PrefKey::retentionLimit).toInt(), -1);
    EXPECT_EQ(store().maxClips(), Store::noLimit);
    EXPECT_TRUE(logMessages().contains(u"keeping every clip"_qs));

    // A limit of 0 is applied as 1, so of the 1000 unpinned clips 1000 - 1 = 999 go, and the
    // newest stays beside the pinned one. The question shows the 0 that was asked for but counts
    // by the limit applied, and the preference keeps the 0.
    m_alerts.answerWith(0);
    EXPECT_TRUE(m_delegate->setRetention(0));
    EXPECT_EQ(m_alerts.asked().last().message, u"Keep only the last 0 clips?");
    EXPECT_EQ(m_alerts.asked().last().informative,
              u"999 older clips are removed now. Pinned clips stay. This can't be undone.")
        << "the count the question gives is what goes";
    EXPECT_EQ(Defaults::shared().value(PrefKey::retentionLimit).toInt(), 0) << "saved as given";
    EXPECT_EQ(store().maxClips(), 1) << "applied as 1";
    EXPECT_EQ(store().count().value(), 2);
    QLocale::setDefault(QLocale::c());
}

// The quit work is called directly, without ending the process, so the store can still be read
// after it. It runs twice on the same two clips, first with the preference unset and then with it
// on.
TEST_F(AppCommandsTest, quittingClearsOnlyWhenAskedAndKeepsPinnedClips)
{
    const Clip pinned = add(u"pinned"_qs, 2, false, true);
    const Clip image = addImage(1);
    m_delegate->applicationWillTerminate();
    EXPECT_EQ(store().count().value(), 2) << "clearing at quit is off by default";
    EXPECT_TRUE(logMessages().filter(u"cleared on quit"_qs).isEmpty());

    Prefs::setValue(PrefKey::clearOnQuit, true);
    m_delegate->applicationWillTerminate();
    EXPECT_EQ(texts(), QStringList{u"pinned"_qs});
    // Clearing at quit takes the image's file along with its clip, as clearing by hand does.
    EXPECT_FALSE(QFile::exists(blobPath(image)));
    EXPECT_TRUE(logMessages().contains(u"history cleared on quit (pinned clips kept)"_qs));
}

// The flag chooses the alert: true gives an information alert headed Added to, false a warning
// headed Could not add. For the failure, the last argument must come through as the alert's
// detail. Each call also logs one line, in call order.
TEST_F(AppCommandsTest, registrationResultsAreShownAndLogged)
{
    m_delegate->report(u"Claude Code"_qs, true, u"Snipwell is registered."_qs);
    m_delegate->report(u"Claude Desktop"_qs, false, u"No settings file."_qs);
    ASSERT_EQ(m_alerts.asked().size(), 2);
    EXPECT_EQ(m_alerts.asked()[0].message, u"Added to Claude Code");
    EXPECT_EQ(m_alerts.asked()[0].style, platform::Alerts::Style::information);
    EXPECT_EQ(m_alerts.asked()[1].message, u"Could not add Snipwell to Claude Desktop");
    EXPECT_EQ(m_alerts.asked()[1].informative, u"No settings file.");
    EXPECT_EQ(m_alerts.asked()[1].style, platform::Alerts::Style::warning);
    EXPECT_EQ(logMessages().filter(u"mcp setup"_qs),
              (QStringList{u"mcp setup Claude Code: added"_qs, u"mcp setup Claude Desktop: failed"_qs}));
}

TEST_F(AppCommandsTest, theMCPLogIsCreatedWhenMissingAndOpened)
{
    const QString path = AccessLog::defaultPath();
    // The result is ignored: whether or not there was a log, none exists when openMCPLog() runs,
    // so the file found afterwards was made by it.
    QFile::remove(path);
    m_delegate->openMCPLog();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(m_workspace.opened(), QList<QUrl>{QUrl::fromLocalFile(path)});
}

// Guards against: a second monitor or hot keys running over a history that is not there.
TEST(AppLaunchTest, aHistoryThatCannotBeOpenedIsShownAndNothingStarts)
{
    // A plain file stands where the data folder should be, so no store can be opened inside it.
    // Unlike a folder with its permissions taken away, this fails for root as well.
    QTemporaryDir folder;
    const QString notAFolder = folder.path() + u"/data";
    QFile file(notAFolder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Set before the delegate is made and launched, so that launch() meets the bad path.
    EnvironmentGuard dataDir("SNIPWELL_DATA_DIR", notAFolder.toUtf8());
    platform::FakeAlerts alerts;
    platform::FakeHotKeyService hotKeys;
    platform::Services services;
    // The delegate finds its desktop services through platform::install(), so the fakes must be in
    // place before launch(). The test can then read the alert shown and see that no key was
    // grabbed.
    services.alerts = &alerts;
    services.hotKeys = &hotKeys;
    platform::install(services);
    clearLog();

    AppDelegate delegate;
    EXPECT_FALSE(delegate.launch());
    ASSERT_EQ(alerts.asked().size(), 1);
    EXPECT_EQ(alerts.asked()[0].message, u"Snipwell could not open its history");
    EXPECT_TRUE(alerts.asked()[0].informative.endsWith(u"\n\nSnipwell will quit."));
    // After a failed launch these are all null, so a caller has to check launch() before using
    // them.
    EXPECT_FALSE(delegate.store());
    EXPECT_FALSE(delegate.monitor());
    EXPECT_FALSE(delegate.island());
    EXPECT_FALSE(delegate.statusMenu());
    EXPECT_TRUE(hotKeys.grabs().isEmpty());
    EXPECT_EQ(logMessages().filter(u"could not open the stash: "_qs).size(), 1);
    delegate.applicationWillTerminate(); // the quit work finds nothing to do
    // The fakes are locals of this test, so the installed pointers to them must be dropped before
    // they are destroyed.
    platform::install({});
}

// Guards against: a user left wondering why picks only copy, or a setup window for nothing.
TEST_F(AppCommandsTest, theSetupWindowOpensAtLaunchOnlyWhenPastingCannotWork)
{
    EXPECT_FALSE(m_delegate->setup().window()) << "pasting works: no setup window";

    // The launch decides whether to show the setup window, so the delegate from SetUp() goes first
    // and pasting is refused before the next one starts.
    m_delegate.reset();
    m_poster.setAllowed(false);
    launch();
    ASSERT_TRUE(m_delegate->setup().window());
    EXPECT_TRUE(m_delegate->setup().window()->isVisible());
    // The window must be polling while it is open, not just shown.
    EXPECT_TRUE(m_delegate->setup().pollTimer().isActive());
}

TEST_F(AppCommandsTest, menuItemsOpenTheSetupAndHelpWindows)
{
    // Allow Pasting... is offered only while pasting is refused, so this comes before the menu is
    // refreshed.
    m_poster.setAllowed(false);
    QMenu *menu = m_delegate->statusMenu()->menu();
    emit menu->aboutToShow();
    // Items are found by their text. If a title changes, nothing is triggered and the window
    // checks below fail.
    for (QAction *action : menu->actions()) {
        if (action->text() == u"Allow Pasting..." || action->text() == u"Snipwell Help")
            action->trigger();
    }
    ASSERT_TRUE(m_delegate->setup().window());
    EXPECT_TRUE(m_delegate->setup().window()->isVisible());
    ASSERT_TRUE(m_delegate->help().window());
    EXPECT_TRUE(m_delegate->help().window()->isVisible());
}

// Guards against: the Settings menu item opening nothing, or a recording in the window that
// leaves the app's shortcuts let go after the window closed.
TEST_F(AppCommandsTest, theSettingsItemOpensTheWindowAndARecordingThereLetsTheHotKeysGo)
{
    QMenu *menu = m_delegate->statusMenu()->menu();
    emit menu->aboutToShow();
    for (QAction *action : menu->actions()) {
        if (action->text() == u"Settings...")
            action->trigger();
    }
    // Both pointers are checked because the settings are not made until first opened.
    ASSERT_TRUE(m_delegate->settings() && m_delegate->settings()->window());
    SettingsView *window = m_delegate->settings()->window();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), u"Snipwell Settings"_qs);
    // The count before recording is what closing must bring back. It has to be above zero, or the
    // empty list checked below would prove nothing.
    const int grabbed = int(m_hotKeys.grabs().size());
    ASSERT_GT(grabbed, 0);

    // A click on the first row's button starts a recording. No key combination follows, so closing
    // the window is what has to end it and grab the shortcuts again.
    window->general()->shortcutRows().front()->recorder()->button()->click();
    EXPECT_TRUE(m_hotKeys.grabs().isEmpty()) << "nothing grabbed while recording";
    window->close();
    EXPECT_EQ(int(m_hotKeys.grabs().size()), grabbed) << "all grabbed again once the window closed";
}
