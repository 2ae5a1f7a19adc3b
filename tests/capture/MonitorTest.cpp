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

QMap<QString, QByteArray> textContent(const QByteArray &text)
{
    return {{u"text/plain"_qs, text}};
}

class MonitorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Defaults::shared().remove(PrefKey::ignoredApps);
        Defaults::shared().remove(PrefKey::velvixEnabled);
        m_store = std::move(Store::open(m_folder.path(), 5000)).value();
        m_workspace.setFrontmost(m_editor);
        m_pasteboard.copy(textContent("on the clipboard before launch"));
        m_monitor = std::make_unique<Monitor>(m_pasteboard, m_workspace, *m_store);
        m_monitor->setOnSaved([this](const Clip &clip) { m_saved.append(clip); });
        clearLog();
    }

    QList<Clip> history() { return m_store->recent(20).value(); }

    QTemporaryDir m_folder;
    std::unique_ptr<Store> m_store;
    platform::FakePasteboard m_pasteboard;
    platform::FakeWorkspace m_workspace;
    std::unique_ptr<Monitor> m_monitor;
    QList<Clip> m_saved;
    const platform::RunningApp m_editor{u"org.gnome.TextEditor"_qs, u"Text Editor"_qs, 100, 1};
};

} // namespace

TEST_F(MonitorTest, textOnTheClipboardAtLaunchIsNotSaved)
{
    m_monitor->tick();
    EXPECT_TRUE(history().isEmpty());
    EXPECT_TRUE(logMessages().isEmpty());

    m_pasteboard.copy({{u"text/plain"_qs, "hello"}, {u"text/rtf"_qs, "{\\rtf1 hello}"}});
    m_monitor->tick();
    ASSERT_EQ(history().size(), 1);
    EXPECT_EQ(history().first().text, u"hello"_qs);
    EXPECT_EQ(history().first().rtf, QByteArray("{\\rtf1 hello}"));
    EXPECT_EQ(history().first().sourceBundleID, u"org.gnome.TextEditor"_qs);
    EXPECT_EQ(logMessages(), QStringList{u"change 2: saved text, 5 chars from Text Editor"_qs});
}

TEST_F(MonitorTest, sameTextTwiceIsSavedThenMovedUp)
{
    m_pasteboard.copy(textContent("twice"));
    m_monitor->tick();
    m_pasteboard.copy(textContent("twice"));
    m_workspace.setFrontmost(std::nullopt);
    m_monitor->tick();
    EXPECT_EQ(history().size(), 1);
    EXPECT_EQ(m_saved.size(), 1) << "onSaved only for a new clip";
    EXPECT_EQ(logMessages(), (QStringList{u"change 2: saved text, 5 chars from Text Editor"_qs,
                                       u"change 3: moved up text, 5 chars from ?"_qs}));
}

TEST_F(MonitorTest, ignoredAppsAndMarkedContentAreSkipped)
{
    m_workspace.setFrontmost(platform::RunningApp{u"org.keepassxc.KeePassXC"_qs, u"KeePassXC"_qs, 7, 2});
    m_pasteboard.copy(textContent("hunter2"));
    m_monitor->tick();

    m_workspace.setFrontmost(m_editor);
    m_pasteboard.copy({{u"text/plain"_qs, "secret"}, {u"x-kde-passwordManagerHint"_qs, "secret"}});
    m_monitor->tick();
    m_pasteboard.copy({{u"org.nspasteboard.ConcealedType"_qs, ""}, {u"text/plain"_qs, "concealed"}});
    m_monitor->tick();

    EXPECT_TRUE(history().isEmpty());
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
    int copies = 0;
    for (const auto &c : cases) {
        m_workspace.setFrontmost(platform::RunningApp{QString::fromLatin1(c.appId), u"Vault"_qs, 7, 2});
        m_pasteboard.copy(textContent(QByteArray("password of ") + c.name));
        m_monitor->tick();
        ++copies;
        EXPECT_TRUE(history().isEmpty()) << c.name;
    }
    EXPECT_EQ(logMessages().filter(u"skipped, ignored app"_qs).size(), copies);

    m_workspace.setFrontmost(platform::RunningApp{u"KeePassXC"_qs, u"KeePassXC"_qs, 7, 2});
    Prefs::setIgnoredApps({u"org.example.other"_qs});
    m_pasteboard.copy(textContent("kept once the user took it off the list"));
    m_monitor->tick();
    EXPECT_EQ(history().size(), 1);
}

TEST_F(MonitorTest, filesWinOverTheirIconAndName)
{
    m_pasteboard.copy({{u"text/uri-list"_qs, QUrl::fromLocalFile(u"/home/u/a b.txt"_qs).toEncoded() + "\r\n" +
                                                 QUrl::fromLocalFile(u"/home/u/c.txt"_qs).toEncoded() + "\r\n"},
                       {u"image/png"_qs, testPng(16, 16)},
                       {u"text/plain"_qs, "a b.txt"}});
    m_monitor->tick();
    ASSERT_EQ(history().size(), 1);
    EXPECT_EQ(history().first().kind, Clip::Kind::files);
    EXPECT_EQ(history().first().text, u"/home/u/a b.txt\n/home/u/c.txt"_qs);
    EXPECT_EQ(logMessages(), QStringList{u"change 2: saved 2 file(s) from Text Editor"_qs});
}

TEST_F(MonitorTest, imagesUpToTwentyFiveMebibytes)
{
    const QByteArray png = testPng(30, 20);
    m_pasteboard.copy({{u"image/png"_qs, png}});
    m_monitor->tick();
    ASSERT_EQ(history().size(), 1);
    const Clip image = history().first();
    EXPECT_EQ(image.kind, Clip::Kind::image);
    EXPECT_EQ(image.imageWidth, 30);
    QFile blob(m_store->blobsDirectory() + u'/' + *image.imageFile);
    ASSERT_TRUE(blob.open(QIODevice::ReadOnly));
    EXPECT_EQ(blob.readAll(), png);

    const QByteArray oversized(Monitor::maxImageBytes + 1, 'x');
    m_pasteboard.copy({{u"image/png"_qs, oversized}});
    m_monitor->tick();
    m_pasteboard.copy({{u"image/png"_qs, oversized}, {u"text/plain"_qs, "caption"}});
    m_monitor->tick();
    m_pasteboard.copy(textContent(" \n\t "));
    m_monitor->tick();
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
    m_monitor->start();
    m_pasteboard.copy(textContent("first"));
    ASSERT_TRUE(waitUntil([&] { return history().size() == 1; }, 2000)) << "a change is looked at without waiting for the poll";
    m_pasteboard.copy(textContent("second"));
    ASSERT_TRUE(waitUntil([&] { return history().size() == 2; }, 2000));
    const Clip first = history().last();

    m_monitor->write(first);
    QCoreApplication::processEvents();
    m_monitor->tick();
    EXPECT_EQ(m_pasteboard.text(), u"first"_qs);
    EXPECT_EQ(history().size(), 2);
    EXPECT_EQ(history().first().id, first.id) << "written back, the clip moves to the top";
    EXPECT_EQ(logMessages().size(), 2) << "an own write logs nothing";
}

TEST_F(MonitorTest, velvixCopiesWithoutALinkHaveNoPane)
{
    Prefs::setValue(PrefKey::velvixEnabled, false);
    m_workspace.setFrontmost(platform::RunningApp{u"net.brindlecove.velvix"_qs, u"Velvix"_qs, 9, 3});
    m_pasteboard.copy(textContent("ls -la"));
    m_monitor->tick();
    ASSERT_EQ(history().size(), 1);
    EXPECT_EQ(history().first().sourceDetail, std::nullopt);
    EXPECT_EQ(history().first().project, std::nullopt);
}

// Guards against: a copy lost because another process held a long read of the history
// (a slow AI tool search) while the copy was saved.
TEST_F(MonitorTest, copyMadeDuringAnotherProcessLongReadIsKeptAndSaved)
{
    QProcess reader;
    reader.start(QStringLiteral(SNIPWELL_TEST_HELPER), {u"hold-read"_qs, m_folder.path(), u"6500"_qs});
    ASSERT_TRUE(reader.waitForReadyRead(10000));
    ASSERT_EQ(reader.readLine().trimmed(), "holding");

    QElapsedTimer clock;
    clock.start();
    m_pasteboard.copy(textContent("copied during the read"));
    m_monitor->tick();
    const qint64 firstTry = clock.elapsed();
    m_pasteboard.copy(textContent("copied right after"));
    m_monitor->tick();
    EXPECT_TRUE(history().isEmpty()) << "the reader still holds the history";

    EXPECT_TRUE(waitUntil([&] { return history().size() == 2; }, 20000)) << "both copies must reach the history";
    ASSERT_TRUE(reader.waitForFinished(10000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().constData();
    ASSERT_EQ(m_saved.size(), 2);
    EXPECT_EQ(m_saved[0].text, u"copied during the read"_qs);
    EXPECT_EQ(m_saved[1].text, u"copied right after"_qs);
    const QStringList log = logMessages();
    EXPECT_EQ(log.filter(u"kept, the history is busy"_qs).size(), 1) << qPrintable(log.join(u'\n'));
    std::printf("first save waited %lld ms; both saved after %lld ms\n", firstTry, clock.elapsed());
}

// Guards against: a copy still waiting for a busy history being dropped when the app quits.
TEST_F(MonitorTest, aCopyStillWaitingAtQuitGetsALastTry)
{
    QProcess reader;
    reader.start(QStringLiteral(SNIPWELL_TEST_HELPER), {u"hold-read"_qs, m_folder.path(), u"6500"_qs});
    ASSERT_TRUE(reader.waitForReadyRead(10000));
    ASSERT_EQ(reader.readLine().trimmed(), "holding");
    m_pasteboard.copy(textContent("copied just before quitting"));
    m_monitor->tick();
    ASSERT_TRUE(history().isEmpty()) << "the first try meets the held history";

    m_monitor.reset(); // the app quits while the copy waits
    ASSERT_EQ(history().size(), 1);
    EXPECT_EQ(history().first().text, u"copied just before quitting"_qs);
    ASSERT_TRUE(reader.waitForFinished(10000));
}
