// VelvixLink against a fake terminal written here: a real Unix socket server on a
// temporary path, announced by a control file.
#include "TestEnvironment.h"
#include "core/Defaults.h"
#include "core/Paths.h"
#include "core/Prefs.h"
#include "platform/Services.h"
#include "platform/fake/FakeWorkspace.h"
#include "terminal/VelvixLink.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// Listens on a socket path and answers each connection with the reply it is given, in the
// chunks it is given. Records every request it read.
class FakeTerminal {
public:
    // What the server does with a connection. The same script answers every connection until
    // answer() replaces it; the default one closes the connection without sending a byte.
    struct Script {
        QList<QByteArray> chunks;  // sent one after another, a little apart
        bool silent = false;       // holds the connection open without a word for 1.5 s
    };

    // The socket is bound and listening before the constructor returns, so a test can connect at
    // once, even if the thread has not reached accept() yet.
    explicit FakeTerminal(const QString &socketPath)
    {
        m_listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(socketPath);
        // Copies the closing zero byte too, so the path must be shorter than sun_path (108 bytes
        // on Linux). The fixture's path has 21 bytes.
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_listener, 8);
        // Started in the body and not in the initializer list: serve() uses members declared after
        // m_thread, and by now these are constructed.
        m_thread = std::thread([this] { serve(); });
    }

    ~FakeTerminal()
    {
        // Set before the listener goes, so a thread still busy with a connection leaves its loop
        // afterwards. A thread waiting in accept() is woken by the shutdown and returns on the
        // error.
        m_stopping = true;
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        // May take as long as the connection in progress: up to 1.5 seconds after a silent script.
        m_thread.join();
    }

    // Applies from the next request that is read to its end; a connection already being answered
    // keeps its own copy of the old script.
    void answer(Script script)
    {
        std::lock_guard lock(m_mutex);
        m_script = std::move(script);
    }

    // A copy in order of arrival. A request is recorded before its reply is sent, so it is in here
    // once the client has the answer.
    QList<QByteArray> requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

private:
    // Handles one connection at a time, on the server's own thread.
    void serve()
    {
        while (!m_stopping) {
            const int connection = ::accept(m_listener, nullptr, nullptr);
            if (connection < 0)
                return;
            QByteArray request;
            char buffer[4096];
            // Reads until the client shuts down its sending side. A client that kept it open while
            // waiting for the reply would get none.
            for (ssize_t count; (count = ::recv(connection, buffer, sizeof buffer, 0)) > 0;)
                request.append(buffer, count);
            Script script;
            {
                // Records the request and copies the script under one lock, released before the
                // sleeping and sending below, so a slow script does not block the test in answer()
                // or requests().
                std::lock_guard lock(m_mutex);
                m_requests.append(request);
                script = m_script;
            }
            if (script.silent)
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            // The client may have hung up by now, after its timeout or on a reply that is too
            // long. MSG_NOSIGNAL turns that into a failed send instead of a SIGPIPE that would end
            // the test binary.
            for (const QByteArray &chunk : script.chunks) {
                ::send(connection, chunk.constData(), size_t(chunk.size()), MSG_NOSIGNAL);
                // The pause lets the client read the chunks separately rather than as one piece.
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
            ::close(connection);
        }
    }

    int m_listener = -1;
    std::thread m_thread;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    Script m_script;
    QList<QByteArray> m_requests;
};

// Gives each test its own listening terminal, a control file that announces it, and a fake
// workspace in place of the desktop's.
class VelvixLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Back to the default, since the test that switches the link off leaves the preference
        // stored.
        Defaults::shared().remove(PrefKey::velvixEnabled);
        m_terminal = std::make_unique<FakeTerminal>(socketPath());
        // Written once the socket is listening. The pid is this process's own, because the link
        // ignores a control file whose process does not exist.
        writeControl(socketPath(), ::getpid());
        platform::Services services;
        services.workspace = &m_workspace;
        platform::install(services);
    }

    void TearDown() override
    {
        // The services point at m_workspace, which is destroyed with the fixture, so they are
        // replaced first.
        platform::install({});
        QFile::remove(VelvixLink::controlFilePath());
    }

    // Short, so the path fits in a socket address whatever the temporary folder is.
    QString socketPath() const { return m_folder.path() + u"/v.sock"; }

    // Creates the folder if needed and replaces the earlier contents. The extra key "other" checks
    // that unknown keys do no harm. A failed ASSERT_TRUE leaves this helper but not the test that
    // called it.
    static void writeControl(const QString &socket, qint64 pid)
    {
        QDir().mkpath(QFileInfo(VelvixLink::controlFilePath()).absolutePath());
        QFile file(VelvixLink::controlFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(QJsonObject{{u"socket"_qs, socket}, {u"pid"_qs, pid}, {u"other"_qs, true}}).toJson());
    }

    // A request is the four bytes "CTL\n" followed by JSON; mid(4) drops the prefix.
    static QJsonObject requestJson(const QByteArray &request)
    {
        EXPECT_TRUE(request.startsWith("CTL\n")) << request.toStdString();
        return QJsonDocument::fromJson(request.mid(4)).object();
    }

    // Declared before the terminal, so the server has stopped before the folder with its socket is
    // deleted.
    QTemporaryDir m_folder{QStringLiteral("/tmp/vl-XXXXXX")};
    std::unique_ptr<FakeTerminal> m_terminal;
    platform::FakeWorkspace m_workspace;
    const platform::RunningApp m_velvix{VelvixLink::appId, u"Velvix"_qs, 4242, 7};
};

} // namespace

TEST_F(VelvixLinkTest, agentsDropShellsAndFillDefaults)
{
    // Of the four entries two remain: the shell and the one without a name are dropped. a2 has no
    // title, so its name stands in, and its state stays empty.
    m_terminal->answer({{R"({"agents":[{"name":"a1","kind":"claude","title":"Fix tests","state":"busy"},)"
                         R"({"name":"sh","kind":"shell"},{"name":"a2"},{"title":"nameless"}]})"}});
    EXPECT_EQ(VelvixLink::agents(), (QList<VelvixLink::Agent>{{u"a1"_qs, u"Fix tests"_qs, u"busy"_qs},
                                                              {u"a2"_qs, u"a2"_qs, QString()}}));
    ASSERT_EQ(m_terminal->requests().size(), 1);
    EXPECT_EQ(requestJson(m_terminal->requests().first()), QJsonObject({{u"tool"_qs, u"list_agents"_qs}}));
    EXPECT_FALSE(m_terminal->requests().first().contains(' ')) << "compact JSON";

    // A single entry that is not an object voids the whole list, the valid a1 included.
    m_terminal->answer({{R"({"agents":[{"name":"a1"},7]})"}});
    EXPECT_TRUE(VelvixLink::agents().isEmpty()) << "agents must be an array of objects";
}

TEST_F(VelvixLinkTest, replyInSeveralChunksIsReassembled)
{
    // The cuts fall inside a key and inside a string value, so no piece is valid JSON on its own
    // and the reader has to collect them until the connection closes.
    m_terminal->answer({{R"({"agents":[{"na)", R"(me":"a1","title":"T)", R"("}]})"}});
    EXPECT_EQ(VelvixLink::agents(), (QList<VelvixLink::Agent>{{u"a1"_qs, u"T"_qs, QString()}}));
}

TEST_F(VelvixLinkTest, focusedPaneAndItsProject)
{
    const struct {
        const char *name;
        QString folder;
        // The last component of the resolved folder; none for the home folder itself or a blank
        // one. "/work/one/../two/." resolves to "/work/two" and gives "two".
        std::optional<QString> project;
    } cases[] = {
        {"plain_folder", u"/work/snipwell"_qs, u"snipwell"_qs},
        {"home_folder", Paths::home(), std::nullopt},
        {"home_by_tilde", u" ~ "_qs, std::nullopt},
        {"under_home_by_tilde", u"~/app"_qs, u"app"_qs},
        {"dots_resolved", u"/work/one/../two/."_qs, u"two"_qs},
        {"blank", u" \t"_qs, std::nullopt},
    };
    for (const auto &c : cases) {
        const QJsonObject reply{{u"name"_qs, u"p1"_qs}, {u"folder"_qs, c.folder}};
        m_terminal->answer({{QJsonDocument(reply).toJson(QJsonDocument::Compact)}});
        const std::optional<VelvixLink::Pane> pane = VelvixLink::focusedPane();
        // ASSERT rather than EXPECT, as the pane is dereferenced next. A folder without a project
        // still has to give a pane.
        ASSERT_TRUE(pane) << c.name;
        EXPECT_EQ(pane->project, c.project) << c.name;
        EXPECT_EQ(pane->title, u"p1") << c.name;
    }
    // An error outweighs the name beside it, and the empty object after it is no pane either.
    m_terminal->answer({{R"({"name":"p1","error":"no focus"})"}});
    EXPECT_EQ(VelvixLink::focusedPane(), std::nullopt);
    m_terminal->answer({{R"({})"}});
    EXPECT_EQ(VelvixLink::focusedPane(), std::nullopt);
    EXPECT_EQ(requestJson(m_terminal->requests().first()), QJsonObject({{u"tool"_qs, u"focused_pane"_qs}}));
}

TEST_F(VelvixLinkTest, insertPassesErrorsOnAndActivatesTheTerminal)
{
    // The terminal has to be among the running apps for insert() to find and activate it.
    m_workspace.launch(m_velvix);
    // The line break, quotes and shell characters must arrive unchanged as plain text inside the
    // JSON.
    const QString text = u"line one\n\"quoted\"; rm -rf ~"_qs;
    m_terminal->answer({{R"({"ok":true})"}});
    EXPECT_EQ(VelvixLink::insert(text, u"a1"_qs), std::nullopt);
    EXPECT_EQ(m_workspace.activated(), QList<platform::RunningApp>{m_velvix});
    EXPECT_EQ(requestJson(m_terminal->requests().last()),
              QJsonObject({{u"tool"_qs, u"insert_text"_qs},
                           {u"args"_qs, QJsonObject{{u"agent"_qs, u"a1"_qs}, {u"text"_qs, text}}},
                           {u"from"_qs, u"snipwell"_qs}}));

    m_terminal->answer({{R"({"error":"agent a1 is busy"})"}});
    EXPECT_EQ(VelvixLink::insert(text, u"a1"_qs), u"agent a1 is busy"_qs);
    m_terminal->answer({{R"([1,2])"}});
    EXPECT_EQ(VelvixLink::insert(text, u"a1"_qs), u"Velvix is not running."_qs) << "a non-object reply is no answer";
    // Still the one activation from the successful insert: the two failed ones did not bring the
    // terminal forward.
    EXPECT_EQ(m_workspace.activated().size(), 1);
}

TEST_F(VelvixLinkTest, switchedOffMakesNoConnection)
{
    Prefs::setValue(PrefKey::velvixEnabled, false);
    // The terminal is ready with a valid answer, so the empty results below can only come from the
    // preference.
    m_terminal->answer({{R"({"agents":[{"name":"a1"}]})"}});
    EXPECT_TRUE(VelvixLink::agents().isEmpty());
    EXPECT_EQ(VelvixLink::focusedPane(), std::nullopt);
    EXPECT_EQ(VelvixLink::insert(u"x"_qs, u"a1"_qs), u"Velvix is turned off in Snipwell's settings."_qs);
    EXPECT_TRUE(m_terminal->requests().isEmpty());
}

TEST_F(VelvixLinkTest, deadOrUnreachableTerminalsGiveNoAnswer)
{
    m_workspace.launch(m_velvix);
    EXPECT_TRUE(VelvixLink::isOpen());

    // A pid that names no process (the socket file is still there).
    writeControl(socketPath(), 2147483600);
    EXPECT_EQ(VelvixLink::socketPath(), std::nullopt);
    // The app still runs in the fake workspace, so it is the dead pid in the control file that
    // decides.
    EXPECT_FALSE(VelvixLink::isOpen());
    EXPECT_EQ(VelvixLink::insert(u"x"_qs, u"a1"_qs), u"Velvix is not running."_qs);

    // A socket path of 104 bytes or more cannot be addressed.
    const QString longPath = m_folder.path() + u'/' + QString(104, u's');
    // An ordinary file, so that something exists at the path: socketPath() accepts it, and it
    // takes control() to fail on the length. The whole path has 119 bytes.
    QFile placeholder(longPath);
    ASSERT_TRUE(placeholder.open(QIODevice::WriteOnly));
    writeControl(longPath, ::getpid());
    EXPECT_EQ(VelvixLink::socketPath(), longPath);
    EXPECT_EQ(VelvixLink::control({{u"tool"_qs, u"list_agents"_qs}}, 1.0), std::nullopt);

    // Not JSON, values of the wrong type, and an array where an object belongs.
    for (const QByteArray &broken : {QByteArray("not json"), QByteArray(R"({"socket":5,"pid":1})"), QByteArray("[]")}) {
        QFile file(VelvixLink::controlFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(broken);
        file.close();
        EXPECT_EQ(VelvixLink::socketPath(), std::nullopt) << broken.toStdString();
    }
    EXPECT_TRUE(m_terminal->requests().isEmpty());
}

// Guards against: a terminal that accepts and then says nothing freezing the caller (the
// focused-pane question runs on the main thread), or a flood of bytes eating memory.
TEST_F(VelvixLinkTest, silentPeerIsCutOffAtTheTimeout)
{
    m_terminal->answer({{}, true});
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(VelvixLink::focusedPane(), std::nullopt);
    // The limit lies between the 400 ms timeout and the 1500 ms after which the peer hangs up,
    // which leaves 800 ms of slack for a slow machine.
    EXPECT_LT(waited.elapsed(), 1200) << "the 0.4 s timeout must end the wait, not the peer";
}

TEST_F(VelvixLinkTest, oversizedReplyIsNoAnswer)
{
    // Valid JSON after 17 MiB of white space: only the size bound refuses it.
    const QByteArray flood = QByteArray(17 * 1024 * 1024, ' ') + R"({"agents":[{"name":"a1"}]})";
    m_terminal->answer({{flood}});
    EXPECT_EQ(VelvixLink::control({{u"tool"_qs, u"list_agents"_qs}}, 3.0), std::nullopt);
    // The last 1024 bytes are 998 spaces and the 26 bytes of JSON. That this is accepted shows
    // that leading white space is not what refused the flood.
    m_terminal->answer({{flood.right(1024)}});
    EXPECT_TRUE(VelvixLink::control({{u"tool"_qs, u"list_agents"_qs}}, 3.0).has_value());
}

TEST(VelvixLinkInstalled, desktopEntryInTheXdgFolders)
{
    const QString entry = Paths::dataHome() + u"/applications/net.brindlecove.velvix.desktop";
    // An entry left by an earlier run in the same home would spoil the first check.
    QFile::remove(entry);
    // Hides the system's application folders, so a Velvix installed on the machine cannot change
    // the result.
    EnvironmentGuard noSystemEntries("XDG_DATA_DIRS", QByteArray("/nonexistent"));
    EXPECT_FALSE(VelvixLink::isInstalled());
    QDir().mkpath(QFileInfo(entry).absolutePath());
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nName=Velvix\n");
    file.close();
    EXPECT_TRUE(VelvixLink::isInstalled());
}
