// One tray app per user session: a second start on the same session bus hands its request
// to the running app and ends; on another bus it runs; without a bus it refuses to start.
#include "TrayAppFixture.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <csignal>

namespace {

// Another program that took Snipwell's bus name first and answers its Open call, as any
// local program could.
class Impostor : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.brindlecove.snipwell.App")
public:
    QStringList opened;

public slots:
    Q_SCRIPTABLE void Open(const QString &request) { opened.append(request); }
};

// Runs snipwell with the arguments in the environment to its end; its exit code and stderr.
std::pair<int, QByteArray> runToEnd(const QProcessEnvironment &environment, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(SNIPWELL_BIN), arguments);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished();
        return {-1, "did not end"};
    }
    return {process.exitCode(), process.readAllStandardError()};
}

} // namespace

// Guards against: two monitors over one history, each saving every copy.
TEST_F(TrayAppTest, aSecondStartHandsItsRequestToTheRunningAppAndEnds)
{
    startApp();
    const auto [code, errors] = runToEnd(environment(), {u"--library"_qs});
    EXPECT_EQ(code, 0) << errors.toStdString();
    EXPECT_TRUE(logged("another start asked for library"));
    EXPECT_TRUE(waitUntil(
        [] { return xdotool({u"search"_qs, u"--onlyvisible"_qs, u"--name"_qs, u"^Snipwell Library$"_qs}); }, 5000))
        << "the running app opened its Library";
    EXPECT_EQ(logText().count("---- Snipwell"), 1) << "the second start never launched";
    EXPECT_EQ(m_app.state(), QProcess::Running);
}

TEST_F(TrayAppTest, aStartOnAnotherSessionBusRunsOnItsOwn)
{
    startApp();
    QProcess otherBus;
    otherBus.start(u"dbus-daemon"_qs, {u"--session"_qs, u"--nofork"_qs, u"--print-address=1"_qs});
    ASSERT_TRUE(otherBus.waitForReadyRead(10000));
    QProcessEnvironment elsewhere = environment();
    elsewhere.insert(u"DBUS_SESSION_BUS_ADDRESS"_qs, QString::fromUtf8(otherBus.readLine().trimmed()));
    QProcess second;
    second.setProcessEnvironment(elsewhere);
    second.start(QStringLiteral(SNIPWELL_BIN), {});
    EXPECT_TRUE(waitUntil([&] { return logText().count("---- Snipwell") == 2; }, 10000));
    EXPECT_EQ(second.state(), QProcess::Running);
    for (QProcess *process : {&second, &otherBus}) {
        process->terminate();
        process->waitForFinished(5000);
    }
}

TEST_F(TrayAppTest, withoutASessionBusItSaysWhyAndDoesNotStart)
{
    QProcessEnvironment noBus = environment();
    noBus.remove(u"DBUS_SESSION_BUS_ADDRESS"_qs);
    noBus.insert(u"XDG_RUNTIME_DIR"_qs, m_home.path()); // holds no bus socket
    const auto [code, errors] = runToEnd(noBus, {});
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(errors.contains("session bus")) << errors.toStdString();
    EXPECT_FALSE(logText().contains("---- Snipwell")) << "nothing was started";
}

// Guards against: the launcher's entry doing nothing visible while Snipwell already runs.
TEST_F(TrayAppTest, aPlainSecondStartOpensTheLibrary)
{
    startApp();
    const auto [code, errors] = runToEnd(environment(), {});
    EXPECT_EQ(code, 0) << errors.toStdString();
    EXPECT_TRUE(waitUntil(
        [] { return xdotool({u"search"_qs, u"--onlyvisible"_qs, u"--name"_qs, u"^Snipwell Library$"_qs}); }, 5000))
        << "the running app opened its Library";
    EXPECT_EQ(logText().count("---- Snipwell"), 1);
}

// Guards against: another program holding the bus name silently keeping Snipwell from
// starting, or being handed what was meant for Snipwell.
TEST_F(TrayAppTest, aBusNameHeldByAnotherProgramIsNotTakenForSnipwell)
{
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromUtf8(m_busAddress), u"impostor"_qs);
    ASSERT_TRUE(bus.isConnected());
    Impostor impostor;
    ASSERT_TRUE(bus.registerObject(u"/net/brindlecove/snipwell"_qs, &impostor, QDBusConnection::ExportScriptableSlots));
    ASSERT_TRUE(bus.registerService(u"net.brindlecove.snipwell"_qs));

    QProcess second;
    second.setProcessEnvironment(environment());
    second.start(QStringLiteral(SNIPWELL_BIN), {u"--library"_qs});
    // This process answers on the bus, so its event loop must run while the start waits.
    ASSERT_TRUE(waitUntil([&] { return second.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(second.exitCode(), 1);
    const QByteArray errors = second.readAllStandardError();
    EXPECT_TRUE(errors.contains("does not answer as Snipwell")) << errors.toStdString();
    EXPECT_TRUE(impostor.opened.isEmpty()) << "nothing is handed to a program that is not Snipwell";

    QProcess island;
    island.setProcessEnvironment(environment());
    island.start(QStringLiteral(SNIPWELL_BIN), {u"island"_qs});
    ASSERT_TRUE(waitUntil([&] { return island.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(island.exitCode(), 3);
    EXPECT_TRUE(island.readAllStandardError().contains("Snipwell is not running: process "));
    QDBusConnection::disconnectFromBus(u"impostor"_qs);
}

// Guards against: a caller on the bus writing one enormous log line, or forging log lines
// with a newline.
TEST_F(TrayAppTest, whatComesOverTheBusIsLoggedBoundedAndEscaped)
{
    startApp();
    QDBusConnection bus = QDBusConnection::connectToBus(QString::fromUtf8(m_busAddress), u"caller"_qs);
    ASSERT_TRUE(bus.isConnected());
    const QString forged = u"x\n---- Snipwell 9.9 forged line\n"_qs;
    const QString request = forged + QString(50 * 1000 * 1000, u'y');
    QDBusMessage open = QDBusMessage::createMethodCall(u"net.brindlecove.snipwell"_qs, u"/net/brindlecove/snipwell"_qs,
                                                       u"net.brindlecove.snipwell.App"_qs, u"Open"_qs);
    open << request;
    const QDBusMessage answer = bus.call(open, QDBus::Block, 60000);
    EXPECT_NE(answer.type(), QDBusMessage::ErrorMessage) << answer.errorMessage().toStdString();
    ASSERT_TRUE(logged("another start asked for something unknown", 10000));
    const QByteArray log = logText();
    EXPECT_LT(log.size(), 100 * 1000) << "the log holds no 50 MB line";
    EXPECT_FALSE(log.contains("\n---- Snipwell 9.9")) << "no line was forged";
    EXPECT_TRUE(log.contains("x\\n---- Snipwell 9.9 forged line\\n")) << "the newline is written escaped";
    EXPECT_TRUE(log.contains("(50000032 characters)"));
    QDBusConnection::disconnectFromBus(u"caller"_qs);
}

// Guards against: a logout (SIGTERM, SIGHUP) or Ctrl+C leaving the history that the user
// asked to have cleared when Snipwell quits.
TEST_F(TrayAppTest, theSessionsEndRunsTheQuitWork)
{
    writePreferences({{u"clearOnQuit"_qs, true}});
    int launches = 0;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        Clip kept = textClip(u"pinned, kept"_qs, 3);
        kept.pinned = true;
        addToHistory({kept, textClip(u"cleared on quit"_qs, 2)});
        ASSERT_EQ(history().size(), 2);
        startApp();
        ++launches;
        ASSERT_TRUE(waitUntil([&] { return logText().count("---- Snipwell") == launches; }, 10000));
        ::kill(pid_t(m_app.processId()), signal);
        ASSERT_TRUE(m_app.waitForFinished(15000)) << sigabbrev_np(signal);
        EXPECT_EQ(m_app.exitStatus(), QProcess::NormalExit) << sigabbrev_np(signal);
        EXPECT_EQ(m_app.exitCode(), 0) << sigabbrev_np(signal);
        const QList<Clip> left = history();
        ASSERT_EQ(left.size(), 1) << sigabbrev_np(signal);
        EXPECT_EQ(left.first().text, u"pinned, kept"_qs);
        EXPECT_TRUE(logText().contains(QByteArray(QByteArray("quitting on signal ") + sigabbrev_np(signal))));
        EXPECT_TRUE(logText().contains("history cleared on quit"));
    }
}

TEST(CommandLineTest, versionAndHelp)
{
    QProcess version;
    version.start(QStringLiteral(SNIPWELL_BIN), {u"--version"_qs});
    ASSERT_TRUE(version.waitForFinished(5000));
    EXPECT_EQ(version.exitCode(), 0);
    EXPECT_EQ(version.readAllStandardOutput().trimmed(), "snipwell " SNIPWELL_VERSION);

    QProcess help;
    help.start(QStringLiteral(SNIPWELL_BIN), {u"--help"_qs});
    ASSERT_TRUE(help.waitForFinished(5000));
    EXPECT_EQ(help.exitCode(), 0);
    EXPECT_TRUE(help.readAllStandardOutput().contains("--library"));
}

#include "InstanceTest.moc"
