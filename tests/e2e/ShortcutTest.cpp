// The app's global shortcuts end to end: xdotool presses them as a user would, and the clips
// are pasted into another program's focused line edit.
#include "TrayAppFixture.h"
#include "paste/KeyCombo.h"

#include <QJsonArray>


// Guards against: shortcuts that never reach the app, or that paste the wrong clip.
TEST_F(TrayAppTest, shortcutsPasteIntoTheFocusedApp)
{
    // The history before launch: two queued clips, one with its own shortcut, the latest copy.
    const Clip queuedA = textClip(u"[queued A]"_qs, 30), queuedB = textClip(u"[queued B]"_qs, 20);
    Clip ownKey = textClip(u"[own key]"_qs, 10);
    const KeyCombo superAltK{40, KeyCombo::control | KeyCombo::option};
    ownKey.shortcut = superAltK.storage();
    addToHistory({queuedA, queuedB, ownKey, textClip(u"[latest]"_qs, 1)});
    writePreferences({{u"pasteQueue"_qs, QJsonArray{queuedA.id, queuedB.id}}});
    startApp();

    QProcess target;
    ASSERT_NO_FATAL_FAILURE(startPasteTarget(target));

    // What the line edit holds, read until it ends with the expected text.
    QByteArray shown;
    const auto showsAtEnd = [&](const QByteArray &expectedEnd, int timeoutMs) {
        return waitUntil([&] {
            shown += target.readAllStandardOutput();
            return shown.trimmed().endsWith(expectedEnd);
        }, timeoutMs);
    };
    // The app grabs its keys at the end of its launch: press until it answers.
    bool answered = false;
    for (int attempt = 0; attempt < 10 && !answered; ++attempt) {
        ASSERT_TRUE(xdotool({u"key"_qs, u"ctrl+super+1"_qs}));
        answered = showsAtEnd("[latest]", 1000);
    }
    EXPECT_TRUE(answered) << shown.toStdString();

    // Each of these pastes once, so each is pressed once.
    ASSERT_TRUE(xdotool({u"key"_qs, u"ctrl+super+n"_qs}));
    EXPECT_TRUE(showsAtEnd("[queued A]", 5000)) << shown.toStdString();
    ASSERT_TRUE(xdotool({u"key"_qs, u"ctrl+super+n"_qs}));
    EXPECT_TRUE(showsAtEnd("[queued B]", 5000)) << shown.toStdString();
    ASSERT_TRUE(xdotool({u"key"_qs, u"super+alt+k"_qs}));
    EXPECT_TRUE(showsAtEnd("[own key]", 5000)) << shown.toStdString();
    target.terminate();
    target.waitForFinished(5000);
}

// Guards against: a paste posted while the hot key's modifiers are still down (nothing is
// pasted), and a second quick paste replacing the clipboard before the first target fetched
// it (the same clip twice).
TEST_F(TrayAppTest, quickPastesWithTheModifiersStillHeldTypeBothClipsInOrder)
{
    addToHistory({textClip(u"[older]"_qs, 2), textClip(u"[latest]"_qs, 1)});
    startApp();

    QProcess target;
    ASSERT_NO_FATAL_FAILURE(startPasteTarget(target));
    QByteArray shown;
    const auto showsAtEnd = [&](const QByteArray &expectedEnd, int timeoutMs) {
        return waitUntil([&] {
            shown += target.readAllStandardOutput();
            return shown.trimmed().endsWith(expectedEnd);
        }, timeoutMs);
    };
    bool answered = false;
    for (int attempt = 0; attempt < 10 && !answered; ++attempt) {
        ASSERT_TRUE(xdotool({u"key"_qs, u"ctrl+super+1"_qs}));
        answered = showsAtEnd("[latest]", 1000);
    }
    ASSERT_TRUE(answered) << "the app grabbed its keys: " << shown.toStdString();

    // Ctrl+Super held for more than a second, 1 and 2 tapped while they are down, as fast
    // as xdotool types.
    QProcess xdotool;
    xdotool.start(u"xdotool"_qs, {u"keydown"_qs, u"ctrl+super"_qs, u"sleep"_qs, u"1.2"_qs, u"key"_qs, u"1"_qs,
                                  u"key"_qs, u"2"_qs, u"sleep"_qs, u"1.5"_qs, u"keyup"_qs, u"ctrl+super"_qs});
    ASSERT_TRUE(xdotool.waitForStarted(5000));
    EXPECT_TRUE(showsAtEnd("[latest][latest][older]", 8000)) << shown.toStdString();
    ASSERT_TRUE(waitUntil([&] { return xdotool.state() == QProcess::NotRunning; }, 10000));
    target.terminate();
    target.waitForFinished(5000);
}
