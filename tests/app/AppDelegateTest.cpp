// The app's global shortcuts, quick paste and paste queue, driven through fake desktop
// services.
#include "AppFixture.h"

#include "settings/SettingsView.h"


TEST_F(AppDelegateTest, registersTheAppShortcutsAndQuickPasteInOrder)
{
    const QList<Grab> expected = {{keyV, ctrlSuper, 1},          {digitKey[1], ctrlSuper, 11},
                                  {digitKey[2], ctrlSuper, 12},  {digitKey[3], ctrlSuper, 13},
                                  {digitKey[4], ctrlSuper, 14},  {digitKey[5], ctrlSuper, 15},
                                  {keyN, ctrlSuper, 2},          {keyL, ctrlSuper, 3}};
    EXPECT_EQ(m_hotKeys.grabs(), expected);
    ASSERT_EQ(m_delegate->hotKeys().size(), 8u);

    // Ctrl+Alt with the digits (Option+Command): the old digits stop working.
    Prefs::setValue(PrefKey::quickPasteModifiers, QuickPasteModifiersText::raw(QuickPasteModifiers::optionCommand));
    m_delegate->registerHotKeys();
    const quint32 optionCommand = KeyCombo::option | KeyCombo::command;
    ASSERT_EQ(optionCommand, 0x900u);
    const QList<Grab> grabs = m_hotKeys.grabs();
    ASSERT_EQ(grabs.size(), 8);
    for (int digit = 1; digit <= 5; ++digit)
        EXPECT_EQ(grabs[digit], (Grab{digitKey[digit], optionCommand, 10 + digit}));
    EXPECT_FALSE(press(digitKey[1], ctrlSuper));
    EXPECT_TRUE(press(keyV, ctrlSuper)) << "the island keeps its combination";
}

TEST_F(AppDelegateTest, quickPasteTakesTheNthMostRecentOwnClip)
{
    add(u"older"_qs, 10, false, true); // pinned clips have no precedence
    add(u"newer"_qs, 5);

    EXPECT_TRUE(press(digitKey[3]));
    EXPECT_EQ(clipboardText(), std::nullopt) << "fewer than three clips: nothing happens";
    EXPECT_EQ(m_sound.beeps(), 0);

    EXPECT_TRUE(press(digitKey[2]));
    EXPECT_EQ(clipboardText(), u"older"_qs);
    EXPECT_TRUE(pasteFollows(1));

    // The pasted clip became the most recent, so the same key now reaches the other one.
    EXPECT_TRUE(press(digitKey[2]));
    EXPECT_EQ(clipboardText(), u"newer"_qs);
    EXPECT_TRUE(pasteFollows(2));
}

TEST_F(AppDelegateTest, aClipSavedByAnAIToolIsOutOfQuickPasteUntilUsed)
{
    add(u"copied by the user"_qs, 10);
    const Clip saved = add(u"saved by an AI tool"_qs, 1, true);

    press(digitKey[1]);
    EXPECT_EQ(clipboardText(), u"copied by the user"_qs);

    m_delegate->monitor()->write(saved); // the user copies it from the island
    m_pasteboard.clear();
    press(digitKey[1]);
    EXPECT_EQ(clipboardText(), u"saved by an AI tool"_qs);
}

TEST_F(AppDelegateTest, aShortcutMovedBetweenClipsAnswersOnlyForTheNewClip)
{
    const Clip first = add(u"first"_qs, 10);
    const Clip second = add(u"second"_qs, 5);
    const KeyCombo combo{int(keyK), KeyCombo::control | KeyCombo::option};

    ASSERT_TRUE(m_delegate->setShortcut(first, combo).ok());
    ASSERT_TRUE(m_delegate->setShortcut(second, combo).ok());
    EXPECT_EQ(logMessages().filter(u"shortcut "_qs),
              QStringList({u"shortcut Alt+Super+K for text, 5 chars"_qs, u"shortcut Alt+Super+K for text, 6 chars"_qs}));
    EXPECT_EQ(m_delegate->clipShortcuts()->combos(), QList<KeyCombo>{combo});
    EXPECT_EQ(m_hotKeys.grabs().count(Grab{keyK, quint32(combo.modifiers), 1000}), 1);

    EXPECT_TRUE(press(keyK, quint32(combo.modifiers)));
    EXPECT_EQ(clipboardText(), u"second"_qs);
    EXPECT_TRUE(pasteFollows(1));

    // Removed in the Library: the key stays grabbed and does nothing until the next rebuild.
    m_pasteboard.clear();
    ASSERT_TRUE(store().remove(second.id).ok());
    EXPECT_TRUE(press(keyK, quint32(combo.modifiers)));
    EXPECT_EQ(clipboardText(), std::nullopt);
    m_delegate->clipShortcuts()->reload();
    EXPECT_FALSE(press(keyK, quint32(combo.modifiers))) << "the combination is free after the rebuild";

    ASSERT_TRUE(m_delegate->setShortcut(first, std::nullopt).ok());
    EXPECT_TRUE(logMessages().contains(u"shortcut cleared for text, 5 chars"_qs));
}

TEST_F(AppDelegateTest, aRefusedGrabIsLoggedAndTheOtherKeysStillWork)
{
    m_delegate.reset();
    m_hotKeys.refuse(digitKey[2], ctrlSuper);
    clearLog();
    launch();
    add(u"only clip"_qs, 1);

    EXPECT_TRUE(logMessages().contains(u"hotkey 12 not registered (10)"_qs)) << logMessages().join(u'\n').toStdString();
    EXPECT_EQ(grabbedIds(), QList<quint32>({1, 11, 13, 14, 15, 2, 3}));
    EXPECT_TRUE(press(digitKey[1]));
    EXPECT_EQ(clipboardText(), u"only clip"_qs);
}

TEST_F(AppDelegateTest, recordingAShortcutInSettingsSuspendsEveryGrab)
{
    const Clip clip = add(u"with a key"_qs, 1);
    ASSERT_TRUE(m_delegate->setShortcut(clip, KeyCombo{int(keyK), KeyCombo::control}).ok());
    ASSERT_EQ(m_hotKeys.grabs().size(), 9);

    m_delegate->recordingChanged(true);
    EXPECT_TRUE(m_hotKeys.grabs().isEmpty());
    EXPECT_FALSE(press(keyV));

    m_delegate->recordingChanged(false);
    EXPECT_EQ(grabbedIds(), QList<quint32>({1, 11, 12, 13, 14, 15, 2, 3, 1000}));
}

TEST_F(AppDelegateTest, theQueuePastesInOrderThenBeeps)
{
    const Clip a = add(u"A"_qs, 3), b = add(u"B"_qs, 2), c = add(u"C"_qs, 1);
    for (const Clip &clip : {a, b, c})
        m_delegate->enqueue({clip}, false);
    EXPECT_EQ(m_delegate->queue().count(), 3);

    for (const QString &expected : {u"A"_qs, u"B"_qs, u"C"_qs}) {
        EXPECT_TRUE(press(keyN));
        EXPECT_EQ(clipboardText(), expected);
    }
    EXPECT_TRUE(pasteFollows(3));
    EXPECT_EQ(m_sound.beeps(), 0);
    press(keyN);
    EXPECT_EQ(m_sound.beeps(), 1);
    EXPECT_EQ(Defaults::shared().value(PrefKey::pasteQueue).toStringList(), QStringList());
}

TEST_F(AppDelegateTest, aDeletedQueuedClipIsSkippedSilently)
{
    const Clip a = add(u"A"_qs, 2), b = add(u"B"_qs, 1);
    m_delegate->enqueue({a, b}, false);
    ASSERT_TRUE(store().remove(a.id).ok());
    EXPECT_EQ(m_delegate->queue().count(), 2) << "removing a clip does not prune";

    press(keyN);
    EXPECT_EQ(clipboardText(), u"B"_qs);
    EXPECT_EQ(m_delegate->queue().count(), 0);
    EXPECT_EQ(m_sound.beeps(), 0);
}

TEST_F(AppDelegateTest, theQueueSurvivesARestartAndIsPruned)
{
    const Clip a = add(u"A"_qs, 2), b = add(u"B pinned"_qs, 1, false, true);
    m_delegate->enqueue({a, b, a}, false);
    EXPECT_EQ(Defaults::shared().value(PrefKey::pasteQueue).toStringList(), QStringList({a.id, b.id, a.id}));

    m_delegate.reset();
    launch();
    EXPECT_EQ(m_delegate->queue().ids(), QStringList({a.id, b.id, a.id}));

    // Clear History keeping pinned clips, then pruning: only the pinned clip stays queued.
    ASSERT_TRUE(store().clear(false).ok());
    m_delegate->pruneQueue();
    EXPECT_EQ(m_delegate->queue().ids(), QStringList({b.id}));
    EXPECT_EQ(Defaults::shared().value(PrefKey::pasteQueue).toStringList(), QStringList({b.id}));

    m_delegate->clearQueue();
    EXPECT_EQ(Defaults::shared().value(PrefKey::pasteQueue), QVariant(QStringList()));
}

TEST_F(AppDelegateTest, queuingFromTheLibraryGoesBackToThePreviousAppWithoutPasting)
{
    const Clip a = add(u"A"_qs, 1);
    m_delegate->openLibrary(); // the editor is in front
    m_workspace.setFrontmost(std::nullopt);

    m_delegate->enqueue({a, a, a}, true);
    EXPECT_FALSE(m_delegate->library()->isVisible());
    EXPECT_EQ(m_workspace.activated(), QList<platform::RunningApp>{m_editor});
    EXPECT_EQ(m_delegate->queue().count(), 3);
    EXPECT_EQ(clipboardText(), std::nullopt);
    EXPECT_TRUE(m_poster.posted().isEmpty());
}

// Guards against: an island that shows a stale queue, or misses what an AI tool saved.
TEST_F(AppDelegateTest, theIslandFollowsTheQueueAndChangesFromAnotherProcess)
{
    const Clip a = add(u"A"_qs, 2);
    m_delegate->enqueue({a, a}, false);
    // Made at its first opening, the island starts from the queue as it is then.
    m_delegate->toggleIsland();
    ASSERT_TRUE(m_delegate->island());
    IslandModel &island = m_delegate->island()->model();
    EXPECT_EQ(island.queued(), 2);
    m_delegate->toggleIsland();
    press(keyN);
    EXPECT_EQ(island.queued(), 1);
    m_delegate->clearQueue();
    EXPECT_EQ(island.queued(), 0);

    // Another process's commit is not seen by this store's observation until announced.
    {
        std::unique_ptr<Store> other = std::move(Store::open(m_data.path(), 5000)).value();
        const Clip saved = Clip::make(Clip::Kind::text, u"saved by an AI tool"_qs, std::nullopt, std::nullopt,
                                      std::nullopt, std::nullopt, std::nullopt, false, QDateTime::currentDateTimeUtc());
        ASSERT_TRUE(other->add(saved, std::nullopt).ok());
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(island.clips().first().text, u"A"_qs);
    m_notifier.announce();
    EXPECT_TRUE(waitUntil([&] { return island.clips().first().text == u"saved by an AI tool"_qs; }, 3000));
}

// Guards against: the running app keeping the shortcuts it read at launch when the user
// (or another process) changed them in the preferences file.
TEST_F(AppDelegateTest, shortcutsWrittenByAnotherProcessAreGrabbedAgain)
{
    ASSERT_TRUE(m_delegate->prefsWatcher());
    QProcess helper;
    helper.start(QStringLiteral(SNIPWELL_TEST_HELPER),
                 {u"prefs-set"_qs, PrefKey::shortcutIsland, u"\"4352:40\""_qs}); // Ctrl+Super+K
    ASSERT_TRUE(helper.waitForFinished(10000));
    ASSERT_EQ(helper.exitCode(), 0);
    EXPECT_TRUE(waitUntil([&] { return m_hotKeys.press(keyK, ctrlSuper); }, 5000))
        << "the new combination must be grabbed";
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_hotKeys.press(keyV, ctrlSuper)) << "the old one is let go";
    EXPECT_EQ(logMessages().filter(u"preferences changed outside Snipwell: shortcut.island"_qs).size(), 1);
}

// Guards against: the history and logs of an earlier version staying readable by every
// user of the machine.
TEST_F(AppDelegateTest, launchMakesEarlierFilesPrivateAndSaysSoOnce)
{
    m_delegate.reset();
    const QString oldImage = m_data.path() + u"/blobs/OLD.png";
    {
        QFile file(oldImage);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::setPermissions(oldImage, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                    QFile::ReadOther));
    ASSERT_TRUE(QFile::setPermissions(m_data.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                         QFile::ReadOther | QFile::ExeOther));
    clearLog();
    launch();
    EXPECT_EQ(fileMode(oldImage), 0600u);
    EXPECT_EQ(fileMode(m_data.path()), 0700u);
    const QString line = u"files and folders readable by this user only"_qs;
    EXPECT_EQ(logMessages().filter(line).size(), 1);

    m_delegate.reset();
    clearLog();
    launch();
    EXPECT_TRUE(logMessages().filter(line).isEmpty()) << "nothing to do, nothing logged";
}

// Guards against: any local program making the app write a log line (and re-read) per
// "changed" signal: 2,000 signals made 2,000 lines.
TEST_F(AppDelegateTest, aBurstOfChangedSignalsIsOneReread)
{
    const QString line = u"history changed by an AI tool"_qs;
    for (int i = 0; i < 2000; ++i)
        m_notifier.announce();
    EXPECT_TRUE(waitUntil([&] { return logMessages().contains(line); }, 3000));
    waitUntil([] { return false; }, 600); // time for anything else the burst would bring
    EXPECT_EQ(logMessages().filter(line).size(), 1);

    m_notifier.announce();
    EXPECT_TRUE(waitUntil([&] { return logMessages().filter(line).size() == 2; }, 3000))
        << "a later change is read again";
}

// Guards against: a Library paste typed into the Library itself, or into nothing, and a
// remembered app replaced by Snipwell's own window.
TEST_F(AppDelegateTest, aLibraryPasteGoesBackToTheAppTheUserCameFrom)
{
    const Clip a = add(u"A"_qs, 1);
    m_delegate->openLibrary(); // the editor is in front
    ASSERT_TRUE(m_delegate->library()->isVisible());
    const quint64 window = m_delegate->library()->window()->winId();
    EXPECT_EQ(m_activation.activated(), QList<quint64>{window}) << "the window manager is asked to activate it";
    QCoreApplication::processEvents();
    EXPECT_EQ(m_activation.activated(), (QList<quint64>{window, window})) << "and once more on the next turn";
    m_workspace.setFrontmost(platform::RunningApp{u"net.brindlecove.snipwell"_qs, u"Snipwell"_qs, 7, 9});
    m_delegate->openLibrary(); // again, from Snipwell's own window: the editor stays remembered

    m_delegate->pasteFromLibrary(a);
    EXPECT_FALSE(m_delegate->library()->isVisible());
    EXPECT_EQ(clipboardText(), u"A"_qs);
    EXPECT_EQ(m_workspace.activated(), QList<platform::RunningApp>{m_editor});
    EXPECT_TRUE(m_poster.posted().isEmpty()) << "the paste waits for the app to take the focus back";
    EXPECT_TRUE(pasteFollows(1));
}

// Guards against: a paste sent to whatever window happens to be active when the app the
// user came from has quit.
TEST_F(AppDelegateTest, aLibraryPasteWithNoAppToGoBackToOnlyCopies)
{
    const Clip a = add(u"A"_qs, 1);
    m_delegate->openLibrary();
    m_workspace.terminate(m_editor);
    clearLog();

    m_delegate->pasteFromLibrary(a);
    EXPECT_EQ(clipboardText(), u"A"_qs);
    EXPECT_FALSE(m_delegate->library()->isVisible());
    EXPECT_TRUE(logMessages().contains(u"library: copied text, 1 chars (no app to paste into)"_qs))
        << logMessages().join(u'\n').toStdString();
    EXPECT_FALSE(waitUntil([&] { return !m_poster.posted().isEmpty(); }, 500));
    EXPECT_TRUE(m_workspace.activated().isEmpty());
}

// Guards against: a first copy kept waiting while the launch reads pending work and builds
// windows, and against that work being lost when it moved behind the event loop's first turn.
TEST_F(AppDelegateTest, theLaunchWatchesTheClipboardAtOnceAndLeavesTheRestForTheEventLoop)
{
    m_delegate.reset();
    const QByteArray png = testPng(4, 3);
    m_recognizer.setRecognition(png, {{u"read later"_qs}, {}});
    const KeyCombo combo{int(keyK), KeyCombo::control};
    {
        // An earlier run left a clip with a shortcut and an image whose text was never read.
        std::unique_ptr<Store> earlier = std::move(Store::open(m_data.path(), 5000)).value();
        const Clip keyed = Clip::make(Clip::Kind::text, u"keyed"_qs, std::nullopt, std::nullopt, std::nullopt,
                                      std::nullopt, std::nullopt, false, QDateTime::currentDateTimeUtc().addSecs(-60));
        ASSERT_TRUE(earlier->add(keyed, std::nullopt).ok());
        ASSERT_TRUE(earlier->setShortcut(keyed.id, combo.storage()).ok());
        const Clip image = Clip::make(Clip::Kind::image, std::nullopt, std::nullopt, png, QSize(4, 3), std::nullopt,
                                      std::nullopt, false, QDateTime::currentDateTimeUtc().addSecs(-30));
        ASSERT_TRUE(earlier->add(image, png).ok());
    }

    launch(false);
    EXPECT_TRUE(m_hotKeys.grabs().isEmpty()) << "no key is grabbed before the event loop runs";
    EXPECT_EQ(m_recognizer.reads(), 0);
    EXPECT_TRUE(m_delegate->statusMenu()) << "the tray icon does not wait";
    m_pasteboard.copy({{u"text/plain"_qs, "copied while Snipwell starts"}});

    ASSERT_TRUE(waitUntil([&] { return m_delegate->launched(); }, 3000));
    EXPECT_EQ(grabbedIds(), QList<quint32>({1, 11, 12, 13, 14, 15, 2, 3, 1000}));
    EXPECT_TRUE(waitUntil([&] { return m_recognizer.reads() == 1; }, 3000)) << "the unread image is read";
    EXPECT_TRUE(waitUntil(
        [&] {
            const Result<QList<Clip>> recent = store().recent(1);
            return recent && !recent.value().isEmpty() && recent.value()[0].text == u"copied while Snipwell starts"_qs;
        },
        3000))
        << "the copy made during the launch is saved";
    EXPECT_TRUE(press(keyK, quint32(combo.modifiers)));
    EXPECT_EQ(clipboardText(), u"keyed"_qs) << "the clip's shortcut works";

    // The windows are made when first opened, each once.
    EXPECT_FALSE(m_delegate->island());
    EXPECT_FALSE(m_delegate->library());
    EXPECT_FALSE(m_delegate->settings());
    m_delegate->toggleIsland();
    ASSERT_TRUE(m_delegate->island());
    Island *island = m_delegate->island();
    m_delegate->toggleIsland();
    m_delegate->toggleIsland();
    EXPECT_EQ(m_delegate->island(), island);
    m_delegate->openLibrary();
    ASSERT_TRUE(m_delegate->library());
    EXPECT_TRUE(m_delegate->library()->isVisible());
    m_delegate->openSettings();
    ASSERT_TRUE(m_delegate->settings());
    EXPECT_TRUE(m_delegate->settings()->window()->isVisible());
    m_delegate->settings()->window()->close();
}

// Guards against: an island that hovering should open not being there to hover over.
TEST_F(AppDelegateTest, withHoveringOnTheIslandIsMadeAtLaunch)
{
    for (const bool hover : {false, true}) {
        m_delegate.reset();
        Prefs::setValue(PrefKey::islandOpensOnHover, hover);
        launch();
        EXPECT_EQ(m_delegate->island() != nullptr, hover) << "hovering " << hover;
    }
    Defaults::shared().remove(PrefKey::islandOpensOnHover);
    emit m_delegate->prefsWatcher()->changed({PrefKey::islandOpensOnHover});
    EXPECT_TRUE(m_delegate->island()) << "turned off, the island made stays";
}

// Guards against: the log saying X pastes in a Wayland session, where the virtual keyboard
// (or nothing) does.
TEST_F(AppDelegateTest, theLogsHeaderLineNamesTheRouteThatPastes)
{
    using Route = platform::DesktopRoutes::Route;
    const auto routes = [](bool wayland, Route paste) {
        platform::DesktopRoutes made;
        made.wayland = wayland;
        made.choices.append({platform::DesktopRoutes::Duty::paste, paste, QString()});
        return made;
    };
    const platform::DesktopRoutes x11{}, virtualKeyboard = routes(true, Route::native),
                                       noKeyboard = routes(true, Route::none), xwayland = routes(false, Route::xwayland);
    const struct {
        const platform::DesktopRoutes *routes;
        bool canPaste;
        QString line;
    } cases[] = {
        {nullptr, true, u"can paste (X display with XTEST)"_qs},
        {&x11, false, u"cannot paste (no X display with XTEST)"_qs},
        {&virtualKeyboard, true, u"can paste (Wayland virtual keyboard)"_qs},
        {&virtualKeyboard, false, u"cannot paste (the Wayland virtual keyboard is not available)"_qs},
        {&noKeyboard, false, u"cannot paste (no virtual keyboard; a pick only copies)"_qs},
        {&xwayland, true, u"can paste (XWayland with XTEST, into X11 apps only)"_qs},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AppDelegate::pasteRoute(c.routes, c.canPaste), c.line) << c.line.toStdString();

    // The launch asks the session's routes.
    m_delegate.reset();
    platform::Services services = platform::services();
    services.routes = &virtualKeyboard;
    platform::install(services);
    clearLog();
    launch();
    const QStringList header = logMessages().filter(u"---- Snipwell"_qs);
    ASSERT_EQ(header.size(), 1);
    EXPECT_TRUE(header[0].endsWith(u"; can paste (Wayland virtual keyboard)"_qs)) << header[0].toStdString();
}
