/*
 * Drives a Monitor with a fake pasteboard and a fake workspace, but with a real Store in a
 * temporary folder, and checks the stored history, the clips handed to onSaved and the exact log
 * lines. The usual path is a copy on the fake, then look(), which ticks the monitor once and waits
 * until its read has ended; tests of change reports and polling call start() instead. The
 * fixture's own text is already on the clipboard when the monitor is built, so a test's first copy
 * is change 2 in the log. Preferences are shared by the process, so SetUp clears the ones these
 * tests depend on.
 */
#include "capture/Monitor.h"
#include "core/Defaults.h"
#include "core/Log.h"
#include "core/Prefs.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeWorkspace.h"

#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Clipboard content that offers plain text and no other format, so no rich form, image or mark can
// affect the result.
QMap<QString, QByteArray> textContent(const QByteArray &text)
{
    return {{u"text/plain"_qs, text}};
}

class MonitorTest : public ::testing::Test {
protected:
    // The order matters: preferences go back to their defaults first, the clipboard is filled
    // before the monitor exists, and the log is cleared last so that a test sees only messages
    // from its own steps.
    void SetUp() override
    {
        Defaults::shared().remove(PrefKey::ignoredApps);
        Defaults::shared().remove(PrefKey::velvixEnabled);
        m_store = std::move(Store::open(m_folder.path(), 5000)).value();
        m_workspace.setFrontmost(m_editor);
        // Counts as change 1. The monitor must treat it as old content, which the first test
        // checks.
        m_pasteboard.copy(textContent("on the clipboard before launch"));
        // One fake fills both pasteboard parameters, so what write() puts on the clipboard is also
        // what the next tick sees.
        m_monitor = std::make_unique<Monitor>(m_pasteboard, m_pasteboard, m_workspace, *m_store);
        m_monitor->setOnSaved([this](const Clip &clip) { m_saved.append(clip); });
        clearLog();
    }

    // Newest or last used clip first, at most 20, so first() is the latest capture and last() the
    // oldest one.
    QList<Clip> history() { return m_store->recent(20).value(); }

    // One look at the clipboard, waited for until its content was read and handled.
    void look()
    {
        m_monitor->tick();
        // A failed ASSERT leaves only look(), not the calling test, so the checks after it still
        // run. The 5 s limit leaves room for the monitor's own 1 s wait on a silent clipboard
        // owner.
        ASSERT_TRUE(waitUntil([&] { return !m_monitor->isReading(); }, 5000));
    }

    // Members are destroyed in reverse order, so the monitor goes before the store, the fakes and
    // the folder it works on. It needs them to the end, because destroying it can still save a
    // waiting copy.
    QTemporaryDir m_folder;
    std::unique_ptr<Store> m_store;
    platform::FakePasteboard m_pasteboard;
    platform::FakeWorkspace m_workspace;
    std::unique_ptr<Monitor> m_monitor;
    QList<Clip> m_saved;
    // The third value is the process id, as ownWindow in a later test shows by passing this
    // process's own.
    const platform::RunningApp m_editor{u"org.gnome.TextEditor"_qs, u"Text Editor"_qs, 100, 1};
};

} // namespace

TEST_F(MonitorTest, textOnTheClipboardAtLaunchIsNotSaved)
{
    // Nothing was copied since the monitor was built, so this look must neither save nor log
    // anything.
    look();
    EXPECT_TRUE(history().isEmpty());
    EXPECT_TRUE(logMessages().isEmpty());

    // Two formats in one copy make one clip: the plain text becomes its text and the RTF is kept
    // beside it. The log counts the characters of the text alone, 5 for "hello".
    m_pasteboard.copy({{u"text/plain"_qs, "hello"}, {u"text/rtf"_qs, "{\\rtf1 hello}"}});
    look();
    ASSERT_EQ(history().size(), 1);
    EXPECT_EQ(history().first().text, u"hello"_qs);
    EXPECT_EQ(history().first().rtf, QByteArray("{\\rtf1 hello}"));
    EXPECT_EQ(history().first().sourceBundleID, u"org.gnome.TextEditor"_qs);
    EXPECT_EQ(logMessages(), QStringList{u"change 2: saved text, 5 chars from Text Editor"_qs});
}

TEST_F(MonitorTest, sameTextTwiceIsSavedThenMovedUp)
{
    m_pasteboard.copy(textContent("twice"));
    look();
    m_pasteboard.copy(textContent("twice"));
    // The second copy has no known source app, logged as "?". It is still the same clip, since the
    // text is what matches, so the existing one moves up and no second one is added.
    m_workspace.setFrontmost(std::nullopt);
    look();
    EXPECT_EQ(history().size(), 1);
    EXPECT_EQ(m_saved.size(), 1) << "onSaved only for a new clip";
    EXPECT_EQ(logMessages(), (QStringList{u"change 2: saved text, 5 chars from Text Editor"_qs,
                                       u"change 3: moved up text, 5 chars from ?"_qs}));
}

TEST_F(MonitorTest, ignoredAppsAndMarkedContentAreSkipped)
{
    // SetUp removed the ignored apps preference, so the built-in list is what catches this app.
    m_workspace.setFrontmost(platform::RunningApp{u"org.keepassxc.KeePassXC"_qs, u"KeePassXC"_qs, 7, 2});
    m_pasteboard.copy(textContent("hunter2"));
    look();

    // With an ordinary app in front again, only the marks inside the content can cause the next
    // two skips.
    m_workspace.setFrontmost(m_editor);
    m_pasteboard.copy({{u"text/plain"_qs, "secret"}, {u"x-kde-passwordManagerHint"_qs, "secret"}});
    look();
    m_pasteboard.copy({{u"org.nspasteboard.ConcealedType"_qs, ""}, {u"text/plain"_qs, "concealed"}});
    look();

    EXPECT_TRUE(history().isEmpty());
    // Skipped changes use up their numbers too, so the lines run from 2 to 4. Each names its
    // reason: the app id or the format that marked the content.
    EXPECT_EQ(logMessages(), (QStringList{u"change 2: skipped, ignored app org.keepassxc.KeePassXC"_qs,
                                       u"change 3: skipped, marked x-kde-passwordManagerHint"_qs,
                                       u"change 4: skipped, marked org.nspasteboard.ConcealedType"_qs}));
}

// Guards against: password managers copied from because their window class, which is
// their app id when no desktop entry names it, differs in case from the ignored list.
TEST_F(MonitorTest, passwordManagersAreIgnoredByTheirRealWindowClassesInAnyCase)
{
    const struct {
        const char *name;
        const char *appId;
    } cases[] = {
        {"keepassxc_class", "KeePassXC"},   {"keepassxc_desktop_id", "org.keepassxc.KeePassXC"},
        {"bitwarden_class", "Bitwarden"},   {"bitwarden_flatpak", "com.bitwarden.desktop"},
        {"onepassword_class", "1Password"}, {"keepass2_desktop_id", "keepass2"},
        {"gnome_secrets", "org.gnome.World.Secrets"}, {"qtpass_class", "QtPass"},
        {"kwallet_manager", "org.kde.kwalletmanager5"}, {"seahorse", "org.gnome.seahorse.Application"},
    };
    // Counted so that the log can prove each copy was seen and refused by the ignore rule. An
    // empty history alone would also fit copies that were never noticed.
    int copies = 0;
    for (const auto &c : cases) {
        m_workspace.setFrontmost(platform::RunningApp{QString::fromLatin1(c.appId), u"Vault"_qs, 7, 2});
        // Each case has its own text, so no copy can be taken for a repeat of an earlier one.
        m_pasteboard.copy(textContent(QByteArray("password of ") + c.name));
        look();
        ++copies;
        EXPECT_TRUE(history().isEmpty()) << c.name;
    }
    // Ten cases must give ten skip lines. The filter matches the start of the message, whatever
    // app id follows.
    EXPECT_EQ(logMessages().filter(u"skipped, ignored app"_qs).size(), copies);

    m_workspace.setFrontmost(platform::RunningApp{u"KeePassXC"_qs, u"KeePassXC"_qs, 7, 2});
    // A stored list replaces the built-in one instead of adding to it, and the running monitor
    // follows it at the next look without being rebuilt.
    Prefs::setIgnoredApps({u"org.example.other"_qs});
    m_pasteboard.copy(textContent("kept once the user took it off the list"));
    look();
    EXPECT_EQ(history().size(), 1);
}

TEST_F(MonitorTest, filesWinOverTheirIconAndName)
{
    // The list holds three URIs on CRLF lines, with the space in "a b.txt" percent-encoded. The
    // web address is dropped, and the two local files win over the image and the text offered with
    // them.
    m_pasteboard.copy({{u"text/uri-list"_qs, QUrl::fromLocalFile(u"/home/u/a b.txt"_qs).toEncoded() + "\r\n" +
                                                 "https://example.com/x\r\n" +
                                                 QUrl::fromLocalFile(u"/home/u/c.txt"_qs).toEncoded() + "\r\n"},
                       {u"image/png"_qs, testPng(16, 16)},
                       {u"text/plain"_qs, "a b.txt"}});
    look();
    ASSERT_EQ(history().size(), 1);
    EXPECT_EQ(history().first().kind, Clip::Kind::files);
    // Paths are stored decoded and joined by a line feed, which is why the log counts 2 files for
    // 3 URIs.
    EXPECT_EQ(history().first().text, u"/home/u/a b.txt\n/home/u/c.txt"_qs);
    EXPECT_EQ(logMessages(), QStringList{u"change 2: saved 2 file(s) from Text Editor"_qs});
}

TEST_F(MonitorTest, imagesUpToTwentyFiveMebibytes)
{
    const QByteArray png = testPng(30, 20);
    m_pasteboard.copy({{u"image/png"_qs, png}});
    look();
    ASSERT_EQ(history().size(), 1);
    const Clip image = history().first();
    EXPECT_EQ(image.kind, Clip::Kind::image);
    EXPECT_EQ(image.imageWidth, 30);
    // The clip holds only a file name, relative to the store's blob folder. The file must have the
    // copied bytes unchanged, not a re-encoded image.
    QFile blob(m_store->blobsDirectory() + u'/' + *image.imageFile);
    ASSERT_TRUE(blob.open(QIODevice::ReadOnly));
    EXPECT_EQ(blob.readAll(), png);

    // One byte over the bound. Alone it leaves nothing to save (change 3), but with text beside it
    // the copy falls back to the text (change 4).
    const QByteArray oversized(Monitor::maxImageBytes + 1, 'x');
    m_pasteboard.copy({{u"image/png"_qs, oversized}});
    look();
    m_pasteboard.copy({{u"image/png"_qs, oversized}, {u"text/plain"_qs, "caption"}});
    look();
    // Text made only of white space counts as nothing readable.
    m_pasteboard.copy(textContent(" \n\t "));
    look();
    // Four copies, two clips: the image from change 2 and the caption from change 4.
    EXPECT_EQ(history().size(), 2);
    EXPECT_EQ(history().first().text, u"caption"_qs) << "an oversized image with text is saved as text";
    EXPECT_EQ(logMessages(), (QStringList{u"change 2: saved image 30x20 from Text Editor"_qs,
                                       u"change 3: nothing readable"_qs,
                                       u"change 4: saved text, 7 chars from Text Editor"_qs,
                                       u"change 5: nothing readable"_qs}));
}

// Guards against: a clip written back being captured again as a new copy.
TEST_F(MonitorTest, ownWritesAreNotCapturedButMarkTheClipUsed)
{
    // Reported changes are acted on only after start(), so this test waits for the history to grow
    // and needs no look() for its two copies.
    m_monitor->start();
    m_pasteboard.copy(textContent("first"));
    ASSERT_TRUE(waitUntil([&] { return history().size() == 1; }, 2000)) << "a change is looked at without waiting for the poll";
    m_pasteboard.copy(textContent("second"));
    ASSERT_TRUE(waitUntil([&] { return history().size() == 2; }, 2000));
    // The older of the two clips, so that its move to the top after write() can be seen.
    const Clip first = history().last();

    m_monitor->write(first);
    // Delivers a change report that may be queued, before look() ticks as well: neither way may
    // capture the write as a copy.
    QCoreApplication::processEvents();
    look();
    EXPECT_EQ(m_pasteboard.text(), u"first"_qs);
    EXPECT_EQ(history().size(), 2);
    // The same id at the top and a count still at 2 show that the existing clip was moved, not
    // stored again.
    EXPECT_EQ(history().first().id, first.id) << "written back, the clip moves to the top";
    EXPECT_EQ(logMessages().size(), 2) << "an own write logs nothing";
}

// Guards against: the formatting browsers and office apps copy lost when a clip is picked
// again, a rich form past the text's bound stored, and a page sent as UTF-16 kept garbled.
TEST_F(MonitorTest, htmlIsKeptBesideTheTextAndWrittenBackWithIt)
{
    // The UTF-16 case joins the byte order mark FF FE to the literal's raw bytes. The literal has
    // 11 characters and a terminator, 24 bytes, so 2 are taken off to leave 22. The mark is given
    // its length explicitly because it is raw bytes, not text.
    const struct {
        const char *name;
        QByteArray html;
        // Without a value, the HTML is expected to be dropped while the rest of the clip is saved.
        std::optional<QString> kept;
    } cases[] = {
        {"utf8", "<b>caf\xc3\xa9</b>", u"<b>café</b>"_qs},
        {"utf16_with_byte_order_mark",
         QByteArray("\xff\xfe", 2) +
             QByteArray(reinterpret_cast<const char *>(u"<i>café</i>"), qsizetype(sizeof(u"<i>café</i>") - 2)),
         u"<i>café</i>"_qs},
        {"over_the_text_bound", QByteArray(Monitor::maxTextBytes + 1, 'h'), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray text = QByteArray("café from ") + c.name;
        m_pasteboard.copy({{u"text/plain"_qs, text}, {u"text/html"_qs, c.html}, {u"text/rtf"_qs, "{\\rtf1 café}"}});
        look();
        const Clip clip = history().first();
        EXPECT_EQ(clip.text, QString::fromUtf8(text));
        EXPECT_EQ(clip.html, c.kept);
        EXPECT_EQ(clip.rtf, QByteArray("{\\rtf1 café}")) << "the text is kept whatever its rich forms";
        // Holds for the oversized HTML too, since the RTF alone makes a clip formatted.
        EXPECT_TRUE(clip.isFormatted());
    }

    const QList<Clip> clips = history();
    // Found by its text, because each case added a clip on top and this one is no longer first.
    const Clip utf8 = *std::find_if(clips.cbegin(), clips.cend(),
                                    [](const Clip &clip) { return clip.text == u"café from utf8"_qs; });
    // Other content replaces the clipboard first, so what is read below can only come from
    // write().
    m_pasteboard.copy(textContent("something else"));
    look();
    m_monitor->write(utf8);
    // Written back as UTF-8 bytes, with é as C3 A9, together with the plain text.
    EXPECT_EQ(m_pasteboard.content().value(u"text/html"_qs), "<b>caf\xc3\xa9</b>");
    EXPECT_EQ(m_pasteboard.text(), u"café from utf8"_qs);
}

TEST_F(MonitorTest, velvixCopiesWithoutALinkHaveNoPane)
{
    // With this preference off, a copy from this app must be saved like other text, with neither
    // detail nor project filled in.
    Prefs::setValue(PrefKey::velvixEnabled, false);
    m_workspace.setFrontmost(platform::RunningApp{u"net.brindlecove.velvix"_qs, u"Velvix"_qs, 9, 3});
    m_pasteboard.copy(textContent("ls -la"));
    look();
    ASSERT_EQ(history().size(), 1);
    EXPECT_EQ(history().first().sourceDetail, std::nullopt);
    EXPECT_EQ(history().first().project, std::nullopt);
}

// Guards against: an owner that never sends its content stalling capture (and the app) for
// seconds, and a stalled change blocking the changes after it.
TEST_F(MonitorTest, anOwnerThatDoesNotAnswerCostsOnlyItsChange)
{
    // The fake reports the change but withholds its content, so look() returns only when the
    // monitor gives up on the read.
    m_pasteboard.setUnanswered(true);
    m_pasteboard.copy(textContent("never sent"));
    look();
    m_pasteboard.setUnanswered(false);
    // The abandoned read must leave the monitor ready: this copy is change 3 and is saved as
    // usual.
    m_pasteboard.copy(textContent("sent"));
    look();
    ASSERT_EQ(history().size(), 1);
    EXPECT_EQ(history().first().text, u"sent"_qs);
    EXPECT_EQ(logMessages(), (QStringList{u"change 2: skipped, the clipboard owner did not answer within 1 s"_qs,
                                       u"change 3: saved text, 4 chars from Text Editor"_qs}));
}

// Guards against: a copy of any size held whole in memory and stored, making every later
// listing of the history slow.
TEST_F(MonitorTest, textsUpToTenMebibytesAreKeptLargerOnesSkipped)
{
    // Both sides of the bound: exactly maxTextBytes is kept, one more byte is skipped.
    const struct {
        const char *name;
        qsizetype bytes;
        bool kept;
    } cases[] = {
        {"at_the_limit", Monitor::maxTextBytes, true},
        {"one_byte_over", Monitor::maxTextBytes + 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects exactly one message, so the log starts empty every time.
        clearLog();
        // The first case goes from 0 to 1 clips and the second stays at 1, so the count is
        // compared with the one before.
        const qint64 before = history().size();
        m_pasteboard.copy(textContent(QByteArray(c.bytes, c.kept ? 'k' : 's')));
        look();
        EXPECT_EQ(history().size(), before + (c.kept ? 1 : 0));
        ASSERT_EQ(logMessages().size(), 1);
        EXPECT_TRUE(logMessages().first().endsWith(c.kept ? u"from Text Editor"_qs
                                                         : u"skipped, text larger than 10 MiB"_qs))
            << logMessages().first().toStdString();
    }
}

// Guards against: an idle app woken twice a second by a poll although every change is
// reported, and changes missed where they are not reported.
TEST_F(MonitorTest, pollsOnlyWhereChangesGoUnreported)
{
    // Installed on the application, the filter sees timer events for its objects before they are
    // delivered. Returning false lets them through, so counting does not change what is measured.
    struct TimerCounter : QObject {
        int timers = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Timer)
                ++timers;
            return false;
        }
    } counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    m_monitor->start();
    m_pasteboard.copy(textContent("reported"));
    EXPECT_TRUE(waitUntil([&] { return history().size() == 1; }, 1000));
    // Reset once the copy is saved, so timers used by the capture itself are not counted as idle
    // wake-ups.
    counter.timers = 0;
    // The condition is never true, so this just runs the event loop for 1.2 s.
    waitUntil([] { return false; }, 1200);
    EXPECT_EQ(counter.timers, 0) << "nothing wakes the idle monitor";
    QCoreApplication::instance()->removeEventFilter(&counter);

    // Must come before the second monitor is built and started, so that it finds a pasteboard that
    // reports nothing and has to poll.
    m_pasteboard.setReportsChanges(false);
    // For this monitor, "reported" is content from before its launch, so only the unreported copy
    // can bring the history to 2.
    Monitor polling(m_pasteboard, m_pasteboard, m_workspace, *m_store);
    polling.start();
    m_pasteboard.copy(textContent("unreported"));
    EXPECT_TRUE(waitUntil([&] { return history().size() == 2; }, 3 * Monitor::pollIntervalMs))
        << "the poll finds an unreported change";
}

// Guards against: a copy lost because another process held the history for writing (a long
// import) while the copy was saved.
TEST_F(MonitorTest, copyMadeDuringAnotherProcessLongReadIsKeptAndSaved)
{
    QProcess reader;
    // A second process holds the history for writing. Copying only after it has printed "holding"
    // makes sure the first save meets a busy store.
    reader.start(QStringLiteral(SNIPWELL_TEST_HELPER), {u"hold-write"_qs, m_folder.path(), u"6500"_qs});
    ASSERT_TRUE(reader.waitForReadyRead(10000));
    ASSERT_EQ(reader.readLine().trimmed(), "holding");

    QElapsedTimer clock;
    clock.start();
    m_pasteboard.copy(textContent("copied during the read"));
    look();
    const qint64 firstTry = clock.elapsed();
    m_pasteboard.copy(textContent("copied right after"));
    look();
    // The history can still be read while the other process holds it for writing.
    EXPECT_TRUE(history().isEmpty()) << "the writer still holds the history";

    // No more look() calls: the monitor has to retry by itself once the history is free.
    EXPECT_TRUE(waitUntil([&] { return history().size() == 2; }, 20000)) << "both copies must reach the history";
    // The reader may have ended during the wait above: waitForFinished() is false then.
    ASSERT_TRUE(reader.state() == QProcess::NotRunning || reader.waitForFinished(10000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().constData();
    // The waiting copies are saved in the order they were made, with onSaved called for each.
    ASSERT_EQ(m_saved.size(), 2);
    EXPECT_EQ(m_saved[0].text, u"copied during the read"_qs);
    EXPECT_EQ(m_saved[1].text, u"copied right after"_qs);
    const QStringList log = logMessages();
    // Two copies had to wait, but the busy history is logged once.
    EXPECT_EQ(log.filter(u"kept, the history is busy"_qs).size(), 1) << qPrintable(log.join(u'\n'));
    // The times are printed for information and not checked, so a slow machine does not fail the
    // test.
    std::printf("first save waited %lld ms; both saved after %lld ms\n", firstTry, clock.elapsed());
}

// Guards against: a copy still waiting for a busy history being dropped when the app quits.
TEST_F(MonitorTest, aCopyStillWaitingAtQuitGetsALastTry)
{
    QProcess reader;
    reader.start(QStringLiteral(SNIPWELL_TEST_HELPER), {u"hold-write"_qs, m_folder.path(), u"6500"_qs});
    ASSERT_TRUE(reader.waitForReadyRead(10000));
    ASSERT_EQ(reader.readLine().trimmed(), "holding");
    m_pasteboard.copy(textContent("copied just before quitting"));
    look();
    ASSERT_TRUE(history().isEmpty()) << "the first try meets the held history";

    // The history is checked right after this without waiting, so the last try has to finish
    // inside the monitor's destructor.
    m_monitor.reset(); // the app quits while the copy waits
    ASSERT_EQ(history().size(), 1);
    EXPECT_EQ(history().first().text, u"copied just before quitting"_qs);
    ASSERT_TRUE(reader.waitForFinished(10000));
}

// Guards against: a copy filed under the window in front when the clipboard's owner says
// which app it is, a script's copy filed under Snipwell because one of its windows had the
// focus, and the ignore list applied to the focused app instead of the one that copied.
TEST_F(MonitorTest, theSourceIsTheOwnersAppElseTheFocusedOneButNeverSnipwellByItsFocus)
{
    const platform::RunningApp browser{u"org.mozilla.firefox"_qs, u"Firefox"_qs, 300, 30};
    const platform::RunningApp vault{u"org.keepassxc.KeePassXC"_qs, u"KeePassXC"_qs, 7, 2};
    const platform::RunningApp ownWindow{u"snipwell"_qs, u"Snipwell"_qs, QCoreApplication::applicationPid(), 4};
    // The owner decides when it is known, for the source as well as for the ignore list: the last
    // case is skipped though the editor has the focus. Otherwise the focused app is the source,
    // except this app's own window, which leaves the copy saved without one.
    const struct {
        const char *name;
        std::optional<platform::RunningApp> owner;
        std::optional<platform::RunningApp> focused;
        std::optional<QString> source;
        bool saved;
    } cases[] = {
        {"owner_says_which_app", browser, m_editor, u"org.mozilla.firefox"_qs, true},
        {"owner_tells_nothing", std::nullopt, m_editor, u"org.gnome.TextEditor"_qs, true},
        {"snipwell_in_front", std::nullopt, ownWindow, std::nullopt, true},
        {"ignored_owner_behind_the_focused_editor", vault, m_editor, std::nullopt, false},
    };
    int copy = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_pasteboard.setOwnerApp(c.owner);
        m_workspace.setFrontmost(c.focused);
        // Numbered texts tell the copies apart. After the skipped fourth one, the top clip is
        // still "copy 3", so saved comes out false.
        const QByteArray text = "copy " + QByteArray::number(++copy);
        m_pasteboard.copy(textContent(text));
        look();
        const QList<Clip> clips = history();
        const bool saved = !clips.isEmpty() && clips.first().text == QString::fromUtf8(text);
        ASSERT_EQ(saved, c.saved);
        if (saved) {
            EXPECT_EQ(clips.first().sourceBundleID, c.source);
        }
    }
    EXPECT_EQ(logMessages().filter(u"skipped, ignored app org.keepassxc.KeePassXC"_qs).size(), 1);
}
