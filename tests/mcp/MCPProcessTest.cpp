// The real `snipwell --mcp` process, driven over its pipes.
#include "core/Log.h"
#include "core/Paths.h"
#include "core/Prefs.h"
#include "store/Store.h"

#include "TestEnvironment.h"
#include "XServer.h"
#include "platform/linux/DBusChangeNotifier.h"

#include <QCoreApplication>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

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

    // The history as the tray app would have written it, in the folder the servers open.
    Store &history()
    {
        if (!m_history)
            m_history = std::move(Store::open(m_folder.path(), 25000)).value();
        return *m_history;
    }

    Clip addText(const QString &text, const QString &appId = u"org.example.Editor"_qs)
    {
        const Clip clip = Clip::make(Clip::Kind::text, text, std::nullopt, std::nullopt, std::nullopt, appId,
                                     u"Editor"_qs, false, QDateTime::currentDateTimeUtc());
        return history().add(clip, std::nullopt).value().clip;
    }

    // An image clip whose text has been read; its file is whatever imageFile names.
    Clip addImage(const QByteArray &hashedBytes, const std::optional<QString> &imageFile, const QString &ocrText,
                  const std::optional<QByteArray> &writtenBytes = std::nullopt)
    {
        Clip clip = Clip::make(Clip::Kind::image, std::nullopt, std::nullopt, hashedBytes, QSize(8, 8),
                               u"org.example.Viewer"_qs, u"Viewer"_qs, false, QDateTime::currentDateTimeUtc());
        clip.imageFile = imageFile;
        const Clip saved = history().add(clip, writtenBytes).value().clip;
        EXPECT_TRUE(history().setOCRText(saved.id, ocrText).ok());
        return saved;
    }

    static QByteArray callLine(int id, const QString &tool, const QJsonObject &arguments)
    {
        return QJsonDocument(QJsonObject{{u"jsonrpc"_qs, u"2.0"_qs},
                                         {u"id"_qs, id},
                                         {u"method"_qs, u"tools/call"_qs},
                                         {u"params"_qs, QJsonObject{{u"name"_qs, tool}, {u"arguments"_qs, arguments}}}})
            .toJson(QJsonDocument::Compact);
    }

    // One server session: initialize, then the lines; the replies to the lines, in order.
    QList<QByteArray> session(const QList<QByteArray> &lines)
    {
        QProcess server;
        start(server);
        QList<QByteArray> replies = exchange(server, QList<QByteArray>{initialize()} + lines);
        EXPECT_EQ(replies.size(), lines.size() + 1);
        if (!replies.isEmpty())
            replies.removeFirst();
        return replies;
    }

    static QJsonObject toolResult(const QByteArray &line) { return object(line).value(u"result"_qs).toObject(); }

    static QJsonObject resultJson(const QByteArray &line)
    {
        return QJsonDocument::fromJson(resultText(line).toUtf8()).object();
    }

    QTemporaryDir m_folder;
    std::unique_ptr<Store> m_history;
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

// Guards against: a bare password that is an image's read text, or a clip's title, reaching
// the tool through a field other than the clip's text, or being found by a search.
TEST_F(MCPProcess, bareSecretsInReadTextAndTitlesNeverLeave)
{
    const QString password = u"Xk9#mP2$vL7qR4wZ"_qs;
    const Clip image = addImage(testPng(8, 8), std::nullopt, password, testPng(8, 8));
    const Clip titled = addText(u"meeting notes from monday"_qs);
    ASSERT_TRUE(history().setAI(titled.id, password, u"meeting monday"_qs).ok());
    const Clip plainTitle = addText(u"release checklist"_qs);
    ASSERT_TRUE(history().setAI(plainTitle.id, u"Release steps"_qs, u"release"_qs).ok());

    QProcess server;
    start(server);
    const QList<QByteArray> lines{
        initialize(),
        callLine(1, u"recent_clips"_qs, {}),
        callLine(2, u"search_clips"_qs, {{u"query"_qs, u"Xk9"_qs}}),
        callLine(3, u"search_clips"_qs, {{u"query"_qs, u"meeting"_qs}}),
        callLine(4, u"get_clip"_qs, {{u"id"_qs, image.id}}),
        callLine(5, u"get_clip"_qs, {{u"id"_qs, titled.id}}),
        callLine(6, u"get_clip"_qs, {{u"id"_qs, plainTitle.id}}),
    };
    const QList<QByteArray> replies = exchange(server, lines);
    ASSERT_EQ(replies.size(), lines.size());
    for (const QByteArray &reply : replies)
        EXPECT_FALSE(reply.contains("Xk9#mP2") || reply.contains("vL7qR4wZ")) << reply.constData();

    QMap<QString, QJsonObject> listed;
    for (const QJsonValue &clip : resultJson(replies[1])[u"clips"_qs].toArray())
        listed.insert(clip[u"id"_qs].toString(), clip.toObject());
    EXPECT_EQ(listed.value(image.id).value(u"text_in_image"_qs), u"[redacted]"_qs);
    EXPECT_EQ(listed.value(titled.id).value(u"title"_qs), u"[redacted]"_qs);
    EXPECT_EQ(listed.value(plainTitle.id).value(u"title"_qs), u"Release steps"_qs) << "an ordinary title stays";
    EXPECT_EQ(resultText(replies[2]), u"No clips found.") << "a search is judged on what the tool sees";
    EXPECT_EQ(resultJson(replies[3])[u"clips"_qs][0][u"id"_qs], titled.id) << "the clip's own words still find it";
    EXPECT_EQ(resultJson(replies[4]).value(u"text_in_image"_qs), u"[redacted]"_qs);
    EXPECT_EQ(resultJson(replies[4]).value(u"image"_qs),
              u"withheld: it contains text that looks like a password or key"_qs);
    EXPECT_EQ(resultJson(replies[5]).value(u"title"_qs), u"[redacted]"_qs);
    EXPECT_EQ(resultJson(replies[6]).value(u"title"_qs), u"Release steps"_qs);
}

// Guards against: save_clip confirming that a guessed password or key is in the history
// (also where the tool may not see the clip that holds it).
TEST_F(MCPProcess, savingASecretIsRefusedAlikeWhateverTheHistoryHolds)
{
    const QString hiddenPassword = u"Xk9#mP2$vL7qR4wZ"_qs;
    const QString keyLine = u"deploy with ghp_aB3daB3daB3daB3daB3daB3daB3daB3daB3d"_qs;
    addText(hiddenPassword, u"org.keepassxc.KeePassXC"_qs);
    addText(keyLine);
    const int before = history().count().value();

    const QList<QString> secrets{
        hiddenPassword,                                      // in the history, from an ignored app
        u"Qw3$eR5^tY7*uI9pL"_qs,                             // a password the history does not hold
        hiddenPassword + u"\n"_qs,                           // the same once its line break is gone
        keyLine,                                             // a key form, in the history
        u"deploy with ghp_zZ9yzZ9yzZ9yzZ9yzZ9yzZ9yzZ9yzZ9y"_qs, // a key form, not in the history
    };
    QList<QByteArray> lines;
    for (qsizetype i = 0; i < secrets.size(); ++i)
        lines << callLine(int(i + 1), u"save_clip"_qs, {{u"text"_qs, secrets[i]}});
    lines << callLine(99, u"save_clip"_qs, {{u"text"_qs, u"plain words to keep"_qs}});
    const QList<QByteArray> replies = session(lines);
    ASSERT_EQ(replies.size(), lines.size());

    const QJsonObject first = toolResult(replies[0]);
    EXPECT_TRUE(first.value(u"isError"_qs).toBool());
    EXPECT_FALSE(resultText(replies[0]).contains(u"already"_qs)) << qPrintable(resultText(replies[0]));
    for (qsizetype i = 1; i < secrets.size(); ++i)
        EXPECT_EQ(toolResult(replies[i]), first) << "secret " << i << " answered differently";
    EXPECT_TRUE(resultText(replies.last()).startsWith(u"Saved to Snipwell as clip ")) << replies.last().constData();
    EXPECT_EQ(history().count().value(), before + 1) << "no secret was saved";
}

// Guards against: get_clip and copy_to_clipboard reading a file outside the blob folder, or
// a file that is not an image, and sending it to the tool.
TEST_F(MCPProcess, onlyImagesInsideTheBlobFolderAreSent)
{
    QDir(m_folder.path()).mkpath(u"private"_qs);
    QFile privateFile(m_folder.path() + u"/private/id_ed25519"_qs);
    ASSERT_TRUE(privateFile.open(QIODevice::WriteOnly));
    const QByteArray privateBytes = "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA\n";
    privateFile.write(privateBytes);
    privateFile.close();

    const Clip outside = addImage("outside", u"../private/id_ed25519"_qs, QString());
    const Clip absolute = addImage("absolute", privateFile.fileName(), QString());
    const Clip notAnImage = addImage("not an image", std::nullopt, QString(), QByteArray("plain text, no PNG here"));
    const Clip real = addImage(testPng(9, 9), std::nullopt, QString(), testPng(9, 9));
    ASSERT_TRUE(QFile::exists(history().blobsDirectory() + u'/' + *notAnImage.imageFile));

    QList<QByteArray> lines;
    int id = 0;
    for (const Clip &clip : {outside, absolute, notAnImage, real}) {
        lines << callLine(++id, u"get_clip"_qs, {{u"id"_qs, clip.id}});
        lines << callLine(++id, u"copy_to_clipboard"_qs, {{u"id"_qs, clip.id}});
    }
    const QList<QByteArray> replies = session(lines);
    ASSERT_EQ(replies.size(), lines.size());
    for (const QByteArray &reply : replies)
        EXPECT_FALSE(reply.contains(privateBytes.toBase64().left(24))) << reply.constData();

    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(toolResult(replies[2 * i])[u"content"_qs].toArray().size(), 1) << "no image item for clip " << i;
        EXPECT_EQ(resultText(replies[2 * i + 1]),
                  u"The image of that clip could not be read, so nothing was put on the clipboard.")
            << "clip " << i;
    }
    const QJsonArray realContent = toolResult(replies[6])[u"content"_qs].toArray();
    ASSERT_EQ(realContent.size(), 2) << "a real image in the blob folder is still sent";
    EXPECT_EQ(QImage::fromData(QByteArray::fromBase64(realContent[1][u"data"_qs].toString().toLatin1())).size(),
              QSize(9, 9));
    EXPECT_EQ(resultText(replies[7]), u"Snipwell could not set the clipboard: there is no X display to put it on.");
}

// Guards against: clips copied in password managers listed to an AI tool because their app
// id, a window class, differs in case from the ignored list.
TEST_F(MCPProcess, clipsOfIgnoredAppsAreInvisibleWhateverTheCaseOfTheirId)
{
    const Clip keepass = addText(u"vault one"_qs, u"KeePassXC"_qs);
    const Clip bitwarden = addText(u"vault two"_qs, u"Bitwarden"_qs);
    const Clip onePassword = addText(u"vault three"_qs, u"1Password"_qs);
    const Clip editor = addText(u"vault notes"_qs);
    const QList<QByteArray> replies = session({
        callLine(1, u"recent_clips"_qs, {}),
        callLine(2, u"search_clips"_qs, {{u"query"_qs, u"vault"_qs}}),
        callLine(3, u"get_clip"_qs, {{u"id"_qs, keepass.id}}),
        callLine(4, u"get_clip"_qs, {{u"id"_qs, bitwarden.id}}),
        callLine(5, u"get_clip"_qs, {{u"id"_qs, onePassword.id}}),
    });
    ASSERT_EQ(replies.size(), 5);
    EXPECT_EQ(resultJson(replies[0])[u"clips"_qs].toArray().size(), 1);
    EXPECT_EQ(resultJson(replies[0])[u"clips"_qs][0][u"id"_qs], editor.id);
    EXPECT_EQ(resultJson(replies[1])[u"clips"_qs].toArray().size(), 1);
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(resultText(replies[i]), u"No clip with that id.") << i;
}

// Guards against: a FIFO in place of the access log or the app log hanging the server at
// its first answer, so the AI tool waits for good.
TEST_F(MCPProcess, fifosInPlaceOfTheLogsDoNotHangTheServer)
{
    const QString accessLog = Paths::logDirectory() + u"/Snipwell-MCP.log";
    ASSERT_TRUE(QDir().mkpath(Paths::logDirectory()));
    for (const QString &path : {accessLog, Log::path()}) {
        QFile::remove(path);
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    addText(u"hello there"_qs);

    const QList<QByteArray> replies = session({callLine(1, u"recent_clips"_qs, {})});
    ASSERT_EQ(replies.size(), 1);
    EXPECT_FALSE(toolResult(replies[0]).value(u"isError"_qs).toBool()) << replies[0].constData();
    EXPECT_TRUE(QFileInfo(accessLog).isFile()) << "a fresh access log took the FIFO's place";
    for (const QString &path : {accessLog, Log::path()})
        QFile::remove(path + u".1");
}
