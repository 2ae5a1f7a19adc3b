#pragma once

// The app delegate launched on fake desktop services: the hot-key service records grabs and
// delivers presses, the fake clipboard shows what was put on it, the fake key poster what
// was pasted and the fake alerts what was asked.
#include "app/AppDelegate.h"
#include "mcp/AccessLog.h"
#include "core/Defaults.h"
#include "core/Prefs.h"
#include "paste/GlobalShortcut.h"
#include "platform/Services.h"
#include "platform/fake/FakeAlertSound.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeChangeNotifier.h"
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
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>


using Grab = platform::FakeHotKeyService::Grab;

inline constexpr quint32 ctrlSuper = KeyCombo::control | KeyCombo::command; // 0x1100
inline constexpr quint32 keyV = 9, keyN = 45, keyL = 37, keyK = 40;
inline constexpr quint32 digitKey[6] = {0, 18, 19, 20, 21, 23};

class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const QString &key : {PrefKey::pasteQueue, PrefKey::quickPasteModifiers, PrefKey::shortcutIsland,
                                   PrefKey::shortcutLibrary, PrefKey::shortcutQueue})
            Defaults::shared().remove(key);
        platform::Services services;
        services.pasteboard = &m_pasteboard;
        services.clipboardReader = &m_pasteboard;
        services.workspace = &m_workspace;
        services.keyPoster = &m_poster;
        services.permissions = &m_poster;
        services.hotKeys = &m_hotKeys;
        services.alertSound = &m_sound;
        services.keyboardLayout = &m_layout;
        services.textRecognizer = &m_recognizer;
        services.languageModel = &m_model;
        services.changeNotifier = &m_notifier;
        services.alerts = &m_alerts;
        services.windowActivation = &m_activation;
        m_layout.setCharacter(keyK, u"k"_qs);
        // The focused app fetches what a chord pastes, once the chord has been handled.
        m_poster.setOnPost([this] { QTimer::singleShot(0, [this] { m_pasteboard.fetch(); }); });
        platform::install(services);
        m_workspace.setFrontmost(m_editor);
        clearLog();
        launch();
    }

    void TearDown() override
    {
        // A paste still on its way (it waits 80 ms) lands on this test's fakes, not the next's.
        waitUntil([] { return false; }, 200);
        m_delegate.reset();
        platform::install({});
    }

    // settle: lets the event loop turn once, so the part of the launch that waits for it is done.
    void launch(bool settle = true)
    {
        m_delegate = std::make_unique<AppDelegate>();
        ASSERT_TRUE(m_delegate->launch());
        if (settle) {
            ASSERT_TRUE(waitUntil([&] { return m_delegate->launched(); }, 3000));
        }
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

    // Presses a combination and lets the queued action run; false when nothing grabs it. A
    // paste writes the clipboard once the paste before it is done: that write is waited for.
    bool press(quint32 keyCode, quint32 modifiers = ctrlSuper)
    {
        const qint64 before = m_pasteboard.changeCount();
        const bool grabbed = m_hotKeys.press(keyCode, modifiers);
        QCoreApplication::processEvents();
        if (grabbed)
            waitUntil([&] { return m_pasteboard.changeCount() != before; }, 1500);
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
    platform::FakeChangeNotifier m_notifier;
    platform::FakeAlerts m_alerts;
    platform::FakeWindowActivation m_activation;
    std::unique_ptr<AppDelegate> m_delegate;
    const platform::RunningApp m_editor{u"org.gnome.TextEditor"_qs, u"Text Editor"_qs, 100, 1};
};

