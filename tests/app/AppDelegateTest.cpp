// The app's global shortcuts, quick paste and paste queue, driven through fake desktop
// services: the hot-key service records grabs and delivers presses, the fake clipboard shows
// what was put on it and the fake key poster what was pasted.
#include "app/AppDelegate.h"
#include "core/Defaults.h"
#include "core/Prefs.h"
#include "paste/GlobalShortcut.h"
#include "platform/Services.h"
#include "platform/fake/FakeAlertSound.h"
#include "platform/fake/FakeHotKeyService.h"
#include "platform/fake/FakeKeyPoster.h"
#include "platform/fake/FakeKeyboardLayout.h"
#include "platform/fake/FakeLanguageModel.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeTextRecognizer.h"
#include "platform/fake/FakeWindowActivation.h"
#include "platform/fake/FakeWorkspace.h"

#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Grab = platform::FakeHotKeyService::Grab;

constexpr quint32 ctrlSuper = KeyCombo::control | KeyCombo::command; // 0x1100
constexpr quint32 keyV = 9, keyN = 45, keyL = 37, keyK = 40;
constexpr quint32 digitKey[6] = {0, 18, 19, 20, 21, 23};

class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const QString &key : {PrefKey::pasteQueue, PrefKey::quickPasteModifiers, PrefKey::shortcutIsland,
                                   PrefKey::shortcutLibrary, PrefKey::shortcutQueue})
            Defaults::shared().remove(key);
        platform::Services services;
        services.pasteboard = &m_pasteboard;
        services.workspace = &m_workspace;
        services.keyPoster = &m_poster;
        services.permissions = &m_poster;
        services.hotKeys = &m_hotKeys;
        services.alertSound = &m_sound;
        services.keyboardLayout = &m_layout;
        services.textRecognizer = &m_recognizer;
        services.languageModel = &m_model;
        services.windowActivation = &m_activation;
        m_layout.setCharacter(keyK, u"k"_qs);
        platform::install(services);
        m_workspace.setFrontmost(m_editor);
        clearLog();
        launch();
    }

    void TearDown() override
    {
        // A paste is posted a moment after its clipboard write; one still pending must land
        // in this test's fakes, not in the next test's.
        waitUntil([] { return false; }, 150);
        m_delegate.reset();
        platform::install({});
    }

    void launch()
    {
        m_delegate = std::make_unique<AppDelegate>();
        ASSERT_TRUE(m_delegate->launch());
    }

    Store &store() { return *m_delegate->store(); }

    // A text clip last used the given number of minutes ago.
    Clip add(const QString &text, int minutesAgo, bool fromMCP = false, bool pinned = false)
    {
        Clip clip = Clip::make(Clip::Kind::text, text, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                               std::nullopt, false, QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo));
        clip.fromMCP = fromMCP;
        clip.pinned = pinned;
        EXPECT_TRUE(store().add(clip, std::nullopt).ok());
        return clip;
    }

    // Presses a combination and lets the queued action run; false when nothing grabs it.
    bool press(quint32 keyCode, quint32 modifiers = ctrlSuper)
    {
        const bool grabbed = m_hotKeys.press(keyCode, modifiers);
        QCoreApplication::processEvents();
        return grabbed;
    }

    // The text on the clipboard now, and whether a paste chord followed it.
    std::optional<QString> clipboardText() const { return m_pasteboard.text(); }
    bool pasteFollows(qsizetype chords)
    {
        return waitUntil([&] { return m_poster.posted().size() == chords; }, 2000);
    }

    QList<quint32> grabbedIds() const
    {
        QList<quint32> ids;
        for (const Grab &grab : m_hotKeys.grabs())
            ids.append(quint32(grab.id));
        return ids;
    }

    QTemporaryDir m_data;
    EnvironmentGuard m_dataDir{"SNIPWELL_DATA_DIR", m_data.path().toUtf8()};
    platform::FakePasteboard m_pasteboard;
    platform::FakeWorkspace m_workspace;
    platform::FakeKeyPoster m_poster;
    platform::FakeHotKeyService m_hotKeys;
    platform::FakeAlertSound m_sound;
    platform::FakeKeyboardLayout m_layout;
    platform::FakeTextRecognizer m_recognizer;
    platform::FakeLanguageModel m_model;
    platform::FakeWindowActivation m_activation;
    std::unique_ptr<AppDelegate> m_delegate;
    const platform::RunningApp m_editor{u"org.gnome.TextEditor"_qs, u"Text Editor"_qs, 100, 1};
};

} // namespace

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
    EXPECT_TRUE(logMessages().contains(u"library: copied text, 1 chars (no app to paste into)"_qs)) << logMessages().join(u'\n').toStdString();
    EXPECT_FALSE(waitUntil([&] { return !m_poster.posted().isEmpty(); }, 500));
    EXPECT_TRUE(m_workspace.activated().isEmpty());
}
