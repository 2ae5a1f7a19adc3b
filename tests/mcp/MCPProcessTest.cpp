// The real `snipwell --mcp` process, driven over its pipes.
#include "core/Prefs.h"
#include "store/Store.h"

#include "TestEnvironment.h"
#include "XServer.h"
#include "platform/linux/DBusChangeNotifier.h"

#include <QCoreApplication>

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

class MCPProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The processes share this test's home (and so its preferences) but not its data folder.
        Prefs::setValue(PrefKey::mcpEnabled, true);
        Prefs::setMcpAllowedClients({QStringLiteral("tester")});
        Prefs::setValue(PrefKey::mcpClipboardWrite, true);
    }

    void start(QProcess &server, bool withDisplay = false)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("SNIPWELL_DATA_DIR"), m_folder.path());
        if (!withDisplay)
            environment.remove(QStringLiteral("DISPLAY"));
        server.setProcessEnvironment(environment);
        server.start(QStringLiteral(SNIPWELL_BIN), {QStringLiteral("--mcp")});
        ASSERT_TRUE(server.waitForStarted());
    }

    // Sends the lines and closes the input; returns every reply line once the process ended.
    static QList<QByteArray> exchange(QProcess &server, const QList<QByteArray> &lines, bool lastWithoutLineFeed = false)
    {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            server.write(lines[i]);
            if (i + 1 < lines.size() || !lastWithoutLineFeed)
                server.write("\n");
        }
        server.closeWriteChannel();
        EXPECT_TRUE(server.waitForFinished(60000)) << "the server must end when its input ends";
        EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(server.exitCode(), 0);
        QList<QByteArray> replies = server.readAllStandardOutput().split('\n');
        EXPECT_TRUE(replies.last().isEmpty()) << "every reply ends with a line feed";
        replies.removeLast();
        return replies;
    }

    static QByteArray initialize() { return R"({"jsonrpc":"2.0","id":0,"method":"initialize","params":{"clientInfo":{"name":"tester"}}})"; }

    static QJsonObject object(const QByteArray &line) { return QJsonDocument::fromJson(line).object(); }

    static QString errorMessage(const QByteArray &line)
    {
        return object(line).value(u"error"_qs).toObject().value(u"message"_qs).toString();
    }

    static QString resultText(const QByteArray &line)
    {
        return object(line)[u"result"_qs][u"content"_qs][0][u"text"_qs].toString();
    }

    // The pids of `snipwell --serve-clipboard` processes serving the given display.
    static QList<int> clipboardOwners(const QString &display)
    {
        QList<int> owners;
        for (const QString &entry : QDir(u"/proc"_qs).entryList(QDir::Dirs)) {
            bool isPid = false;
            const int pid = entry.toInt(&isPid);
            if (!isPid)
                continue;
            QFile command(u"/proc/" + entry + u"/cmdline");
            QFile environment(u"/proc/" + entry + u"/environ");
            if (!command.open(QIODevice::ReadOnly) || !environment.open(QIODevice::ReadOnly))
                continue;
            if (command.readAll().contains("--serve-clipboard") &&
                environment.readAll().split('\0').contains("DISPLAY=" + display.toUtf8()))
                owners.append(pid);
        }
        return owners;
    }

    QTemporaryDir m_folder;
};

} // namespace

// Guards against: a hostile or broken client crashing, hanging or desynchronising the server.
TEST_F(MCPProcess, streamOfBadLinesGetsOneAnswerEachAndTheServerCarriesOn)
{
    QProcess server;
    start(server);
    const QList<QByteArray> lines{
        initialize(),
        "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"ping\xff\"}",
        R"({"jsonrpc":"2.0","id":2,"method":"pi)",
        QByteArray(100000, '[') + QByteArray(100000, ']'),
        QByteArray("{\"id\":3,\"method\":\"ping\",\"x\":\"a\0b\"}", 34),
        QByteArray(4194305, ' '),
        R"({"jsonrpc":"2.0","id":4,"method":5})",
        R"({"jsonrpc":"2.0","id":{"odd":true},"method":"ping","params":7})",
        R"({"jsonrpc":"2.0","id":5,"method":"tools/call","params":{"name":5,"arguments":"x"}})",
        R"({"jsonrpc":"2.0","id":6,"method":"tools/call","params":{"name":"recent_clips","arguments":{"limit":"many","kind":[1]}}})",
        R"({"jsonrpc":"2.0","id":7,"method":"tools/call","params":{"name":"get_clip","arguments":{"id":42}}})",
        R"({"jsonrpc":"2.0","id":8,"method":"tools/call","params":{"name":"save_clip","arguments":{"text":{"a":1}}}})",
        R"({"jsonrpc":"2.0","id":9,"method":"server/discover"})",
        R"({"jsonrpc":"2.0","id":10,"method":"ping"})",
    };
    const QList<QByteArray> replies = exchange(server, lines, true);
    ASSERT_EQ(replies.size(), lines.size());
    EXPECT_EQ(errorMessage(replies[1]), u"Parse error.");
    EXPECT_EQ(errorMessage(replies[2]), u"Parse error.");
    EXPECT_EQ(errorMessage(replies[3]), u"Parse error.");
    EXPECT_EQ(errorMessage(replies[4]), u"Parse error.");
    EXPECT_EQ(errorMessage(replies[5]), u"Request too large.");
    EXPECT_EQ(errorMessage(replies[6]), u"Method not found: ");
    EXPECT_EQ(object(replies[7]).value(u"id"_qs), QJsonObject({{u"odd"_qs, true}}));
    EXPECT_EQ(resultText(replies[8]), u"Unknown tool .");
    EXPECT_EQ(resultText(replies[9]), u"No clips found.");
    EXPECT_EQ(resultText(replies[10]), u"No clip with that id.");
    EXPECT_EQ(resultText(replies[11]), u"text is empty.");
    EXPECT_EQ(object(replies[12]).value(u"error"_qs).toObject().value(u"code"_qs), -32601);
    EXPECT_EQ(object(replies[13]).value(u"id"_qs), 10) << "a last line without a line feed is still read";
}

// Today's clients may start two servers at once and stop one with SIGTERM.
TEST_F(MCPProcess, twoServersAtOnceAndOneStoppedMidway)
{
    QProcess first, second;
    start(first);
    start(second);
    const auto save = [](QProcess &server, int id, const QString &text) {
        server.write(QJsonDocument(QJsonObject{
                                       {u"jsonrpc"_qs, u"2.0"_qs},
                                       {u"id"_qs, id},
                                       {u"method"_qs, u"tools/call"_qs},
                                       {u"params"_qs, QJsonObject{{u"name"_qs, u"save_clip"_qs},
                                                                  {u"arguments"_qs, QJsonObject{{u"text"_qs, text}}}}},
                                   })
                         .toJson(QJsonDocument::Compact) +
                     '\n');
    };
    first.write(initialize() + '\n');
    second.write(initialize() + '\n');
    for (int i = 1; i <= 50; ++i) {
        save(first, i, u"first " + QString::number(i));
        save(second, i, u"second " + QString::number(i));
    }
    // Wait until the first server has answered everything, then stop the second one.
    QByteArray firstOutput;
    while (firstOutput.count('\n') < 51 && first.waitForReadyRead(20000))
        firstOutput += first.readAllStandardOutput();
    ::kill(pid_t(second.processId()), SIGTERM);
    ASSERT_TRUE(second.waitForFinished(10000));

    const QList<QByteArray> rest = exchange(first, {R"({"jsonrpc":"2.0","id":99,"method":"ping"})"});
    EXPECT_EQ(object(rest.last()).value(u"id"_qs), 99);
    Result<std::unique_ptr<Store>> store = Store::open(m_folder.path(), 25000);
    ASSERT_TRUE(store.ok());
    Store::Query firstClips;
    firstClips.search = u"first"_qs;
    EXPECT_EQ(store.value()->list(firstClips).value().size(), 50);
    EXPECT_GE(store.value()->count().value(), 50);
}

TEST_F(MCPProcess, copyWithoutAnXDisplayIsAClearErrorNotAHang)
{
    QProcess server;
    start(server);
    const QList<QByteArray> replies = exchange(
        server, {initialize(),
                 R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"save_clip","arguments":{"text":"hello"}}})",
                 R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"recent_clips"}})"});
    const QString id = QJsonDocument::fromJson(resultText(replies[2]).toUtf8())[u"clips"_qs][0][u"id"_qs].toString();
    ASSERT_FALSE(id.isEmpty());

    QProcess again;
    start(again);
    const QList<QByteArray> copied = exchange(
        again, {initialize(), R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"copy_to_clipboard","arguments":{"id":")" +
                                  id.toUtf8() + R"("}}})"});
    EXPECT_EQ(resultText(copied[1]), u"Snipwell could not set the clipboard: there is no X display to put it on.");
    EXPECT_TRUE(object(copied[1])[u"result"_qs][u"isError"_qs].toBool());
}

// Guards against: the clipboard going empty when the short-lived MCP process exits.
TEST_F(MCPProcess, copiedClipOutlivesTheServerOnARealXServer)
{
    XServer x;
    ASSERT_TRUE(x.isRunning()) << qPrintable(x.failure());
    EnvironmentGuard display("DISPLAY", x.display().toUtf8());

    QProcess server;
    start(server, true);
    const QList<QByteArray> saved = exchange(
        server, {initialize(),
                 R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"save_clip","arguments":{"text":"from the stash"}}})",
                 R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"recent_clips"}})"});
    const QString id = QJsonDocument::fromJson(resultText(saved[2]).toUtf8())[u"clips"_qs][0][u"id"_qs].toString();

    // Owners of earlier runs that happened to use the same display number do not count.
    const QList<int> before = clipboardOwners(x.display());
    QProcess copier;
    start(copier, true);
    const QList<QByteArray> copied = exchange(
        copier, {initialize(), R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"copy_to_clipboard","arguments":{"id":")" +
                                   id.toUtf8() + R"("}}})"});
    EXPECT_EQ(resultText(copied[1]), u"On the clipboard. The user can paste it with Ctrl+V.");

    // The MCP process has exited; its owner process serves the clipboard.
    QList<int> owners = clipboardOwners(x.display());
    owners.removeIf([&before](int pid) { return before.contains(pid); });
    ASSERT_EQ(owners.size(), 1) << "one owner per copy";
    QProcess paste;
    paste.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    ASSERT_TRUE(paste.waitForFinished(10000));
    EXPECT_EQ(paste.readAllStandardOutput(), "from the stash");

    // Another program taking the clipboard ends the owner (the X server stopping would too).
    QProcess take;
    take.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-loops"), QStringLiteral("1")});
    take.write("someone else");
    take.closeWriteChannel();
    ASSERT_TRUE(take.waitForFinished(10000)) << "xclip returns once it owns the clipboard";
    EXPECT_TRUE(waitUntil([&] { return !clipboardOwners(x.display()).contains(owners.first()); }, 5000))
        << "the owner must end when another program takes the clipboard";
    QProcess check;
    check.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    ASSERT_TRUE(check.waitForFinished(10000));
    EXPECT_EQ(check.readAllStandardOutput(), "someone else");
}

// Guards against: the running app never hearing of a change an AI tool made.
TEST_F(MCPProcess, changesAreAnnouncedOnTheSessionBus)
{
    QProcess bus;
    bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                              QStringLiteral("--print-address=1")});
    ASSERT_TRUE(bus.waitForReadyRead(10000)) << "dbus-daemon did not start";
    const QByteArray address = bus.readLine().trimmed();
    EnvironmentGuard busAddress("DBUS_SESSION_BUS_ADDRESS", address);

    DBusChangeNotifier listener;
    int changes = 0;
    listener.setChangedHandler([&changes] { ++changes; });

    QProcess server;
    start(server);
    exchange(server, {initialize(),
                      R"({"jsonrpc":"2.0","id":1,"method":"tools/call","params":{"name":"save_clip","arguments":{"text":"announce me"}}})",
                      R"({"jsonrpc":"2.0","id":2,"method":"tools/call","params":{"name":"recent_clips"}})"});
    EXPECT_TRUE(waitUntil([&] { return changes == 1; }, 5000)) << "one change, one signal; reads announce nothing";
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 1);
    bus.terminate();
    bus.waitForFinished(5000);
}
