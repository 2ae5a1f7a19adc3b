// The real snipwell as a Wayland client of a headless KWin with KDE's portal. With its desktop
// entry installed as a package installs it (naming this build's executable), KWin grants what
// the entry asks for: picks paste through fake input, and the app in front comes from KDE's
// window list, so a password manager's copies are skipped. Without the entry, picks paste
// through the RemoteDesktop portal. Also: the shortcuts portal, and copies captured without
// any window of the app in front.
#include "KdeSession.h"
#include "TestEnvironment.h"

#include <QDBusMessage>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString entryName = QStringLiteral("net.brindlecove.snipwell.desktop");

// The project's launcher entry as installed, its commands naming the executable under test.
QByteArray installedEntry()
{
    QFile source(QStringLiteral(DESKTOP_ENTRY));
    if (!source.open(QIODevice::ReadOnly))
        return {};
    return source.readAll().replace("Exec=snipwell", "Exec=" SNIPWELL_BIN);
}

// The key presser's entry, which asks KWin for fake input as the app's does.
QByteArray fakeKeysEntry()
{
    return "[Desktop Entry]\nType=Application\nName=fake_keys\nNoDisplay=true\nExec=" FAKE_KEYS_BIN
           "\nX-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n";
}

QMap<QString, QByteArray> entries(bool appEntryInstalled)
{
    QMap<QString, QByteArray> installed{{u"fake_keys.desktop"_qs, fakeKeysEntry()}};
    if (appEntryInstalled)
        installed.insert(entryName, installedEntry());
    return installed;
}

class KWinTest : public ::testing::Test {
protected:
    explicit KWinTest(bool appEntryInstalled = true) : m_session(entries(appEntryInstalled)) {}

    void SetUp() override
    {
        if (!m_session.started())
            GTEST_SKIP() << "no headless KDE session here: " << m_session.why().toStdString();
        m_app.setProcessEnvironment(m_session.environment());
        m_app.start(QStringLiteral(SNIPWELL_BIN), {});
        ASSERT_TRUE(m_app.waitForStarted(5000));
        ASSERT_TRUE(logged("---- Snipwell", 20000)) << "the app did not start: "
                                                     << m_app.readAllStandardError().toStdString();
    }

    void TearDown() override
    {
        for (QProcess *process : {&m_target, &m_app}) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
            process->waitForFinished(5000);
        }
    }

    QByteArray logText() const
    {
        QFile file(m_session.environment().value(u"HOME"_qs) + u"/.local/state/Snipwell/Snipwell.log");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool logged(const QByteArray &text, int timeoutMs = 10000) const
    {
        return waitUntil([&] { return logText().contains(text); }, timeoutMs);
    }

    // A program of the session, run to its end; its output, or none when it failed.
    std::optional<QByteArray> run(const QString &program, const QStringList &arguments, const QByteArray &input = {})
    {
        QProcess process;
        process.setProcessEnvironment(m_session.environment());
        process.start(program, arguments);
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(15000) || process.exitCode() != 0)
            return std::nullopt;
        return process.readAllStandardOutput();
    }

    bool copy(const QByteArray &text) { return run(u"wl-copy"_qs, {}, text).has_value(); }

    // The history as `snipwell list --json` prints it, newest first.
    QJsonArray history()
    {
        const std::optional<QByteArray> listed =
            run(QStringLiteral(SNIPWELL_BIN), {u"list"_qs, u"--json"_qs, u"--limit"_qs, u"50"_qs});
        return listed ? QJsonDocument::fromJson(*listed).array() : QJsonArray();
    }

    // The clip with that text, or an empty object.
    QJsonObject clip(const QString &text)
    {
        const QJsonArray clips = history();
        const auto found = std::find_if(clips.begin(), clips.end(), [&](const QJsonValue &clip) {
            return clip.toObject().value(u"text"_qs).toString() == text;
        });
        return found == clips.end() ? QJsonObject() : found->toObject();
    }

    bool copied(const QByteArray &text)
    {
        return copy(text) && waitUntil([&] { return !clip(QString::fromUtf8(text)).isEmpty(); }, 15000);
    }

    // Another Wayland app with a line edit, whose window has the keyboard once this returns.
    // Qt gives the window the program's file name as its app id: a copy under another name
    // stands in for another app.
    void startTarget(const QString &appId = QStringLiteral("paste_target"))
    {
        QString program = QStringLiteral(PASTE_TARGET_BIN);
        if (appId != u"paste_target") {
            program = m_session.environment().value(u"HOME"_qs) + u'/' + appId;
            ASSERT_TRUE(QFile::copy(QStringLiteral(PASTE_TARGET_BIN), program));
            QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        QProcessEnvironment environment = m_session.environment();
        environment.insert(u"PASTE_TARGET_REPORTS_FOCUS"_qs, u"1"_qs);
        m_target.setProcessEnvironment(environment);
        m_target.start(program, {});
        ASSERT_TRUE(waitUntil([&] { return (m_typed += m_target.readAllStandardOutput()).contains("focused"); }, 15000))
            << appId.toStdString() << " never had the keyboard: " << m_typed.toStdString()
            << m_target.readAllStandardError().toStdString();
    }

    bool typedIntoTarget(const QByteArray &text)
    {
        return waitUntil([&] { return (m_typed += m_target.readAllStandardOutput()).contains(text); }, 10000);
    }

    // `snipwell island`, what a key binding runs, until the island has taken the keyboard from
    // the app in front (its window says it lost it).
    bool openIsland()
    {
        return run(QStringLiteral(SNIPWELL_BIN), {u"island"_qs}).has_value() && waitUntil([&] {
                   return (m_typed += m_target.readAllStandardOutput()).endsWith("unfocused\n");
               }, 10000);
    }

    // Two clips copied, then `snipwell quick-paste 2` types the older into the app in front.
    void quickPasteTheOlderOfTwoClips()
    {
        ASSERT_TRUE(copied("the older clip")) << logText().toStdString();
        ASSERT_TRUE(copied("the newest clip")) << logText().toStdString();
        startTarget();
        ASSERT_TRUE(run(QStringLiteral(SNIPWELL_BIN), {u"quick-paste"_qs, u"2"_qs}).has_value());
        EXPECT_TRUE(typedIntoTarget("the older clip")) << m_typed.toStdString() << "\n" << logText().toStdString();
    }

    KdeSession m_session;
    QProcess m_app;
    QProcess m_target;
    QByteArray m_typed;
};

// The same session with no entry for the app: KWin grants it neither fake input nor its list
// of windows.
class KWinWithoutEntryTest : public KWinTest {
protected:
    KWinWithoutEntryTest() : KWinTest(false) {}
};

TEST_F(KWinTest, capturesACopyMadeByAnotherWaylandClient)
{
    ASSERT_TRUE(logged("wayland: capture through wlr data-control")) << logText().toStdString();
    ASSERT_TRUE(copy("copied under kwin"));
    EXPECT_TRUE(waitUntil(
        [&] {
            const std::optional<QByteArray> listed = run(QStringLiteral(SNIPWELL_BIN), {u"list"_qs});
            return listed && listed->contains("copied under kwin");
        },
        15000))
        << logText().toStdString();
}

TEST_F(KWinTest, quickPastePressesKeysThroughFakeInput)
{
    ASSERT_TRUE(logged("wayland: paste through KDE's fake input")) << logText().toStdString();
    quickPasteTheOlderOfTwoClips();
    EXPECT_TRUE(logged("pasted")) << logText().toStdString();
}

TEST_F(KWinTest, aClipPickedInTheIslandIsPastedIntoTheAppThatHadTheKeyboard)
{
    // The desktop's portal takes the shortcuts (a first press on a fresh KDE profile is not
    // delivered, so the island is opened by its command here).
    ASSERT_TRUE(logged("wayland: shortcuts through the GlobalShortcuts portal")) << logText().toStdString();
    ASSERT_TRUE(copied("an island clip")) << logText().toStdString();
    ASSERT_TRUE(copied("something newer")) << logText().toStdString();
    startTarget();
    ASSERT_TRUE(openIsland()) << m_typed.toStdString() << "\n" << logText().toStdString();
    // The search takes "island" (keys by position, US layout), then Return picks the one match.
    const QStringList keys = {u"23"_qs, u"31"_qs, u"38"_qs, u"30"_qs, u"49"_qs, u"32"_qs, u"28"_qs};
    ASSERT_TRUE(run(QStringLiteral(FAKE_KEYS_BIN), keys).has_value());
    EXPECT_TRUE(typedIntoTarget("an island clip")) << m_typed.toStdString() << "\n" << logText().toStdString();
    EXPECT_FALSE(m_typed.contains("something newer"));
}

TEST_F(KWinTest, theAppInFrontComesFromKdesWindowListSoAPasswordManagerIsSkipped)
{
    ASSERT_TRUE(logged("wayland: source app from KDE's window list")) << logText().toStdString();
    startTarget(u"keepassxc"_qs);
    ASSERT_TRUE(copy("hunter2 secret"));
    EXPECT_TRUE(logged("skipped, ignored app keepassxc")) << logText().toStdString();
    // Another app in front: its copy is kept under its own id, and the secret never was.
    m_target.kill();
    m_target.waitForFinished(5000);
    m_typed.clear();
    startTarget();
    ASSERT_TRUE(copied("after the password")) << logText().toStdString();
    EXPECT_EQ(clip(u"after the password"_qs).value(u"appId"_qs).toString(), u"paste_target"_qs);
    EXPECT_TRUE(clip(u"hunter2 secret"_qs).isEmpty());
}

// Disabled: in this headless session the portal's keys reach the target in only about half
// the runs (and then in none of the session's later tries), for a reason not found yet;
// run it with --gtest_also_run_disabled_tests while looking for it.
TEST_F(KWinWithoutEntryTest, DISABLED_picksPasteThroughTheRemoteDesktopPortalAndTheSourceAppIsUnknown)
{
    for (const char *line : {"wayland: paste through the RemoteDesktop portal (keyboard only)",
                             "wayland: no foreign-toplevel list or KDE window list here"})
        EXPECT_TRUE(logged(line)) << line << "\n" << logText().toStdString();
    ASSERT_TRUE(logged("wayland: the RemoteDesktop portal granted the keyboard", 20000)) << logText().toStdString();
    quickPasteTheOlderOfTwoClips();

    // Where the desktop hands out a token for the next start, it is kept in the preferences,
    // and it is a secret: never in the log.
    QFile preferences(m_session.environment().value(u"XDG_CONFIG_HOME"_qs) + u"/Snipwell/Snipwell.json");
    const QJsonObject stored =
        preferences.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(preferences.readAll()).object() : QJsonObject();
    const QString token = stored.value(u"remoteDesktopToken"_qs).toString();
    EXPECT_EQ(logText().contains("and a token for the next start"), !token.isEmpty()) << token.toStdString();
    if (!token.isEmpty()) {
        EXPECT_FALSE(logText().contains(token.toUtf8()));
    }
}

} // namespace
