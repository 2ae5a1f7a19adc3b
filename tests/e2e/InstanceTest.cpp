// One tray app per user session: a second start on the same session bus hands its request
// to the running app and ends; on another bus it runs; without a bus it refuses to start.
#include "TrayAppFixture.h"

namespace {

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
