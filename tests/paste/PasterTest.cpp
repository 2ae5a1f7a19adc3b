/*
 * Drives pasting against a fake workspace, key poster and pasteboard: the app's id picks the
 * chord, the clip is written, the chord follows after a delay, and the log and the caller learn
 * the outcome. The two table tests look at the choice of chord alone; the fixture tests run pastes
 * or ask which app to paste into, and judge them by posted chords, clipboard and log file. The
 * services are global, so the fixture installs its fakes before each test and takes them out
 * afterwards. Delayed steps need the event loop, so a test has to wait before it checks them.
 */
#include "core/Defaults.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "paste/Foreground.h"
#include "paste/PasteKeys.h"
#include "paste/PasteLine.h"
#include "paste/Paster.h"
#include "platform/Services.h"
#include "platform/fake/FakeKeyPoster.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeWorkspace.h"

#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class PasterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No pasteboard is filled in here. A test that needs one copies the installed services,
        // adds its own fake and installs them again.
        platform::Services services;
        services.workspace = &m_workspace;
        services.keyPoster = &m_poster;
        // The same fake presses the keys and answers for the permission, so setAllowed(false)
        // reaches the check made before a paste.
        services.permissions = &m_poster;
        platform::install(services);
        // Draining comes before the removal so that lines still queued by an earlier test go into
        // the old file and not into this test's log.
        Log::drain();
        QFile::remove(Log::path());
    }
    // The services point at the fixture's members, so they are taken out while those members still
    // exist.
    void TearDown() override { platform::install({}); }

    static QByteArray logText()
    {
        // Queued lines must reach the file before it is read, or a check right after a paste could
        // miss them. A file that can't be opened reads as empty.
        Log::drain();
        QFile file(Log::path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    platform::FakeWorkspace m_workspace;
    platform::FakeKeyPoster m_poster;
    Clip m_clip = Clip::make(Clip::Kind::text, u"paste me"_qs, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                             std::nullopt, false, QDateTime::currentDateTimeUtc());
};

} // namespace

// Guards against: xterm getting Ctrl+Shift+V (a literal ^V there), a terminal getting Ctrl+V,
// and an ordinary app whose id merely contains a terminal's name taken for one.
TEST(PasteKeysTable, eachAppPastesWithItsOwnKey)
{
    using platform::PasteChord;
    // Two near misses stand among the ordinary apps: org.example.footnotes contains foot and
    // xterminal-notes begins with xterm, yet both get Ctrl+V. A plain substring or prefix match on
    // the id would fail on them.
    const struct {
        const char *appId;
        PasteChord chord;
    } cases[] = {
        {"org.gnome.TextEditor", PasteChord::ctrlV},
        {"firefox", PasteChord::ctrlV},
        {"org.example.footnotes", PasteChord::ctrlV},
        {"xterminal-notes", PasteChord::ctrlV},
        {"org.gnome.Terminal", PasteChord::ctrlShiftV},
        {"gnome-terminal", PasteChord::ctrlShiftV},
        {"org.kde.konsole", PasteChord::ctrlShiftV},
        {"kitty", PasteChord::ctrlShiftV},
        {"Alacritty", PasteChord::ctrlShiftV},
        {"foot", PasteChord::ctrlShiftV},
        {"org.wezfurlong.wezterm", PasteChord::ctrlShiftV},
        {"xfce4-terminal", PasteChord::ctrlShiftV},
        {"com.gexperts.Tilix", PasteChord::ctrlShiftV},
        {"terminator", PasteChord::ctrlShiftV},
        {"org.gnome.Ptyxis", PasteChord::ctrlShiftV},
        {"com.mitchellh.ghostty", PasteChord::ctrlShiftV},
        {"net.brindlecove.velvix", PasteChord::ctrlShiftV},
        {"XTerm", PasteChord::shiftInsert},
        {"debian-xterm", PasteChord::shiftInsert},
        {"debian-uxterm", PasteChord::shiftInsert},
        {"UXTerm", PasteChord::shiftInsert},
        {"URxvt", PasteChord::shiftInsert},
        {"rxvt-unicode", PasteChord::shiftInsert},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PasteKeys::builtIn(QString::fromLatin1(c.appId)), c.chord) << c.appId;
}

// Guards against: the user's key for an app being ignored (or only matched in the exact case
// the chooser wrote), a value that names no key breaking the lookup, and a choice that
// cannot be taken back.
TEST(PasteKeysChoices, theUsersKeyWinsAndCanBeForgotten)
{
    using platform::PasteChord;
    // One entry of each sort: a valid key name, text that names no key, and a number where text
    // belongs. Only the first may change the answer.
    Defaults::shared().setValue(PrefKey::pasteKeys,
                                QVariantMap{{u"org.gnome.TextEditor"_qs, u"shift+insert"_qs},
                                            {u"kitty"_qs, u"alt+v"_qs},
                                            {u"firefox"_qs, 3}});
    EXPECT_EQ(PasteKeys::forApp(u"org.gnome.TextEditor"_qs), PasteChord::shiftInsert);
    EXPECT_EQ(PasteKeys::forApp(u"ORG.GNOME.TEXTEDITOR"_qs), PasteChord::shiftInsert) << "ids compare ignoring case";
    EXPECT_EQ(PasteKeys::forApp(u"kitty"_qs), PasteChord::ctrlShiftV) << "an unknown key name falls back";
    EXPECT_EQ(PasteKeys::forApp(u"firefox"_qs), PasteChord::ctrlV) << "a value that is not text falls back";
    // The two unusable entries are left out of the list of choices as well, so kitty and firefox
    // don't appear as if the user had set them.
    EXPECT_EQ(PasteKeys::chosen().keys(), QStringList{u"org.gnome.TextEditor"_qs});

    // The built-in key for XTerm is Shift+Insert, so Ctrl+Shift+V below can only come from this
    // choice.
    PasteKeys::choose(u"XTerm"_qs, PasteChord::ctrlShiftV);
    // Choosing nothing takes the entry back: the app had Shift+Insert from the map above and
    // returns to its built-in Ctrl+V.
    PasteKeys::choose(u"org.gnome.TextEditor"_qs, std::nullopt);
    Defaults::shared().sync();
    EXPECT_EQ(PasteKeys::forApp(u"XTerm"_qs), PasteChord::ctrlShiftV);
    EXPECT_EQ(PasteKeys::forApp(u"org.gnome.TextEditor"_qs), PasteChord::ctrlV);
    EXPECT_EQ(Defaults::shared().value(PrefKey::pasteKeys).toMap().value(u"XTerm"_qs), u"ctrl+shift+v"_qs)
        << "kept in the preferences under the key's written name";
    Defaults::shared().remove(PrefKey::pasteKeys);
}

TEST_F(PasterTest, pastesIntoTheFrontmostAppAfterAShortDelay)
{
    // A terminal is used because its chord differs from the ordinary Ctrl+V, which shows that the
    // key was picked for the frontmost app.
    m_workspace.setFrontmost(platform::RunningApp{u"org.gnome.Terminal"_qs, u"Terminal"_qs, 5, 9});
    Paster::postPaste(m_clip);
    EXPECT_TRUE(m_poster.posted().isEmpty()) << "the key press waits 0.08 s";
    ASSERT_TRUE(waitUntil([&] { return !m_poster.posted().isEmpty(); }, 2000));
    EXPECT_EQ(m_poster.posted(), QList<platform::PasteChord>{platform::PasteChord::ctrlShiftV});
    // The log gives the clip's kind and length: "paste me" is 8 characters with the space.
    EXPECT_TRUE(logText().contains("pasted text, 8 chars into Terminal"));
}

TEST_F(PasterTest, requestLogsTheAnswer)
{
    EXPECT_TRUE(Paster::request());
    m_poster.setAllowed(false);
    EXPECT_FALSE(Paster::request());
    EXPECT_TRUE(logText().contains("paste permission requested; accessibility true, post events true\n"));
    EXPECT_TRUE(logText().contains("paste permission requested; accessibility false, post events false\n"));
}

TEST_F(PasterTest, withoutPermissionItOnlyCopies)
{
    m_poster.setAllowed(false);
    Paster::postPaste(m_clip);
    // The line is already there when postPaste returns, before the event loop has run. The target
    // is a question mark because this test set no frontmost app.
    EXPECT_TRUE(logText().contains("picked text, 8 chars: copied only (no paste permission); target ?"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_poster.posted().isEmpty());
}

// Guards against: a caller told a clip was pasted when the keys never went out, which is
// what decides whether the island says "Copied: press Ctrl+V".
TEST_F(PasterTest, theCallerHearsWhetherTheKeysWentOut)
{
    // The permission is asked before the paste, while a refusal comes from the key press itself.
    // The third case passes the first check and fails at the second, so the answer has to wait
    // until the press was tried.
    const struct {
        const char *name;
        bool allowed;
        bool refusing;
        bool pasted;
    } cases[] = {
        {"the keys went out", true, false, true},
        {"no way to press keys", false, false, false},
        {"the key press refused on the way", true, true, false},
    };
    for (const auto &c : cases) {
        m_poster.setAllowed(c.allowed);
        m_poster.setRefusing(c.refusing);
        // A list rather than a flag, so that a second answer arriving by the time of the check
        // fails the comparison. The callbacks hold it by reference, so the round waits for the
        // answer before it goes out of scope.
        QList<bool> heard;
        bool written = false;
        Paster::paste(m_clip, [&] { written = true; }, [&](bool pasted) { heard.append(pasted); });
        ASSERT_TRUE(waitUntil([&] { return !heard.isEmpty(); }, 2000)) << c.name;
        EXPECT_TRUE(written) << c.name << ": the clip is on the clipboard either way";
        EXPECT_EQ(heard, QList<bool>{c.pasted}) << c.name;
    }
}

TEST_F(PasterTest, previousAppIsTheFrontmostOneUnlessItIsSnipwell)
{
    const platform::RunningApp editor{u"org.gnome.TextEditor"_qs, u"Text Editor"_qs, 5, 9};
    // The process id here is made up, so this case rests on the app id. The last case turns that
    // round with another id and the real process id.
    const platform::RunningApp snipwell{Foreground::ownAppId, u"Snipwell"_qs, 6, 10};
    m_workspace.setFrontmost(editor);
    // Nothing is remembered in this call, so the editor can only come from the workspace.
    EXPECT_EQ(Foreground::previousApp(std::nullopt), editor);
    m_workspace.setFrontmost(snipwell);
    EXPECT_EQ(Foreground::previousApp(editor), editor) << "Snipwell's own window keeps the remembered app";
    m_workspace.setFrontmost(std::nullopt);
    EXPECT_EQ(Foreground::previousApp(editor), std::nullopt) << "no frontmost app is not Snipwell";
    // Run from the build folder there is no desktop entry: the Settings window's id is its class.
    m_workspace.setFrontmost(platform::RunningApp{u"snipwell"_qs, u"snipwell"_qs, QCoreApplication::applicationPid(), 11});
    EXPECT_EQ(Foreground::previousApp(editor), editor) << "a window of this process is Snipwell's own";
}

// Guards against: a second paste replacing the clipboard before the first target fetched
// the clip, which pastes the second clip twice.
TEST_F(PasterTest, aPasteWritesOnlyAfterThePreviousTargetFetched)
{
    platform::FakePasteboard pasteboard;
    // The copy keeps the fixture's workspace and key poster; only the pasteboard is added.
    platform::Services services = platform::services();
    services.pasteboard = &pasteboard;
    platform::install(services);
    const Clip first = Clip::make(Clip::Kind::text, u"first"_qs, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                  std::nullopt, false, QDateTime::currentDateTimeUtc());
    const Clip second = Clip::make(Clip::Kind::text, u"second"_qs, std::nullopt, std::nullopt, std::nullopt,
                                   std::nullopt, std::nullopt, false, QDateTime::currentDateTimeUtc());
    // The first paste writes within the call, while the second is held back. With no wait between
    // the calls and the check, the clipboard must still read "first".
    Paster::paste(first, [&] { pasteboard.writeText(u"first"_qs, std::nullopt, std::nullopt); });
    Paster::paste(second, [&] { pasteboard.writeText(u"second"_qs, std::nullopt, std::nullopt); });
    EXPECT_EQ(pasteboard.text(), u"first"_qs);

    ASSERT_TRUE(waitUntil([&] { return m_poster.posted().size() == 1; }, 2000));
    // The condition is never true, so this just runs the event loop for 200 ms. That is longer
    // than the 80 ms before a key press, so a second paste that didn't wait for the fetch would
    // show up here.
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(pasteboard.text(), u"first"_qs) << "the clipboard is kept until the target fetched it";
    // Stands for the target reading the clipboard, which lets the second paste write and press its
    // key.
    pasteboard.fetch();
    ASSERT_TRUE(waitUntil([&] { return m_poster.posted().size() == 2; }, 2000));
    EXPECT_EQ(pasteboard.text(), u"second"_qs);
    // Takes the second clip too, so that its paste isn't left waiting for a reader when the test
    // ends.
    pasteboard.fetch();
}

// Guards against: "pasted" logged for a chord that reached no one.
TEST_F(PasterTest, aKeyHeldPastTheTimeoutIsAFailureNotAPaste)
{
    m_workspace.setFrontmost(platform::RunningApp{u"org.gnome.TextEditor"_qs, u"Text Editor"_qs, 5, 9});
    // The key is never let go, so the paste has to give up by itself, within the 3 seconds allowed
    // below.
    m_poster.setKeyHeld(true);
    Paster::postPaste(m_clip);
    ASSERT_TRUE(waitUntil([&] { return logText().contains("paste failed"); }, 3000));
    EXPECT_TRUE(m_poster.posted().isEmpty());
    EXPECT_TRUE(logText().contains(
        "paste failed: a key is still held; text, 8 chars is on the clipboard; target Text Editor"));
    // "paste failed" doesn't contain "pasted", so this search finds success lines only.
    EXPECT_FALSE(logText().contains("pasted"));
}

// Guards against: xterm pasting an older PRIMARY selection (or nothing) because the clip was
// only put on the clipboard, or PRIMARY being written after the key press.
TEST_F(PasterTest, xtermGetsShiftInsertWithTheClipOnPrimaryFirst)
{
    platform::FakePasteboard pasteboard;
    platform::Services services = platform::services();
    services.pasteboard = &pasteboard;
    platform::install(services);
    m_workspace.setFrontmost(platform::RunningApp{u"debian-xterm"_qs, u"XTerm"_qs, 5, 9});
    std::optional<QString> primaryAtPress;
    // Reads PRIMARY at the moment of the key press. Looking at it afterwards couldn't tell a write
    // before the press from one that came too late.
    m_poster.setOnPost([&] { primaryAtPress = pasteboard.primary(); });

    // This callback fills the clipboard alone, so the text found on PRIMARY was put there by the
    // paste itself.
    Paster::paste(m_clip, [&] { pasteboard.writeText(u"paste me"_qs, std::nullopt, std::nullopt); });
    ASSERT_TRUE(waitUntil([&] { return !m_poster.posted().isEmpty(); }, 2000));
    EXPECT_EQ(m_poster.posted(), QList<platform::PasteChord>{platform::PasteChord::shiftInsert});
    EXPECT_EQ(primaryAtPress, u"paste me"_qs);
    EXPECT_EQ(pasteboard.text(), u"paste me"_qs) << "the clipboard holds the clip as well";
    pasteboard.fetch();
}

// Guards against: "pasted … into" logged for a target that never took the clip.
TEST_F(PasterTest, theLogSaysWhetherTheTargetReadTheClipboard)
{
    platform::FakePasteboard pasteboard;
    platform::Services services = platform::services();
    services.pasteboard = &pasteboard;
    platform::install(services);
    m_workspace.setFrontmost(platform::RunningApp{u"org.gnome.TextEditor"_qs, u"Text Editor"_qs, 5, 9});

    // The target asks for the clip once it has the key press, not within it.
    m_poster.setOnPost([&] { QTimer::singleShot(0, [&] { pasteboard.fetch(); }); });
    Paster::paste(m_clip, [&] { pasteboard.writeText(u"paste me"_qs, std::nullopt, std::nullopt); });
    // The line break right after the app's name is part of the match, so the line must end there.
    ASSERT_TRUE(waitUntil([&] { return logText().contains("pasted text, 8 chars into Text Editor\n"); }, 2000))
        << logText().toStdString();

    // Without the hook nobody fetches the clip, so the second paste runs into the fetch timeout.
    m_poster.setOnPost({});
    Paster::paste(m_clip, [&] { pasteboard.writeText(u"paste me"_qs, std::nullopt, std::nullopt); });
    ASSERT_TRUE(waitUntil([&] { return m_poster.posted().size() == 2; }, 2000));
    // Half the timeout lies inside the wait for the fetch, so the one "pasted" in the log is still
    // the first paste's.
    waitUntil([] { return false; }, PasteLine::fetchTimeoutMs / 2);
    EXPECT_EQ(logText().count("pasted"), 1) << "nothing is said before the wait is over";
    EXPECT_TRUE(waitUntil([&] {
        return logText().contains("pasted text, 8 chars, but Text Editor did not read the clipboard\n");
    }, 3000)) << logText().toStdString();
    // The failure line names the app without "into", so this counts successes only.
    EXPECT_EQ(logText().count("into Text Editor"), 1) << "the second paste is not logged as a success";
}
