/*
 * Talks to the terminal over a Unix stream socket, with a new connection for each request. The
 * calls for agents, the focused pane and text insertion stop early when the preference is off;
 * otherwise they pass a JSON request to control(), which finds the socket through the control
 * file, sends the bytes and collects the answer. The peer closing its side marks the end of a
 * reply. A failure along the way comes back from control() as an empty optional, which the callers
 * turn into an empty result or a message.
 */
#include "VelvixLink.h"

#include "core/DesktopEntries.h"
#include "core/FileDescriptor.h"
#include "core/Paths.h"
#include "core/Prefs.h"
#include "platform/Services.h"
#include "platform/Workspace.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A socket path must fit, with its terminating zero, in 104 bytes.
constexpr qsizetype maxSocketPathBytes = 104;
// A reply larger than this is no answer (and is not read further).
constexpr qsizetype maxReplyBytes = 16 * 1024 * 1024;
constexpr qsizetype receiveChunkBytes = 65536;

// Like writeAll(), but a peer that has gone away must not raise SIGPIPE in the app.
bool sendAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t sent = ::send(fd, data, size_t(left), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        // A stream socket may take fewer bytes than it was offered, so the loop moves past what
        // went out: with 100 bytes and 60 sent, the next call offers the last 40.
        data += sent;
        left -= sent;
    }
    return true;
}

// The reply bytes until the peer closes, an error, or the deadline; none past the size bound.
std::optional<QByteArray> receiveAll(int fd, const QDeadlineTimer &deadline)
{
    QByteArray reply;
    QByteArray chunk(receiveChunkBytes, Qt::Uninitialized);
    for (;;) {
        pollfd readable{fd, POLLIN, 0};
        // The time left is worked out again on each pass, so an interrupted poll or a small chunk
        // does not start the full wait over.
        const int ready = ::poll(&readable, 1, int(std::max<qint64>(0, deadline.remainingTime())));
        if (ready < 0 && errno == EINTR)
            continue;
        // A timeout or an error hands back what has arrived so far. A reply cut short then fails
        // to parse in control(), while a whole object from a peer that keeps the connection open
        // is still accepted once the wait is over.
        if (ready <= 0)
            return reply;
        const ssize_t count = ::recv(fd, chunk.data(), size_t(chunk.size()), 0);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return reply;
        // Tested before appending, so the buffer does not grow past the bound; a reply of exactly
        // that size still passes.
        if (reply.size() + count > maxReplyBytes)
            return std::nullopt;
        reply.append(chunk.constData(), count);
    }
}

QString textMember(const QJsonObject &object, const QString &key, const QString &fallback)
{
    // The fallback covers a missing member and one of another type. An empty string counts as
    // given and is returned as it is.
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : fallback;
}

// The project of a pane folder: its last component, or none for a blank folder or the home folder.
std::optional<QString> projectOf(QString folder)
{
    qsizetype start = 0, end = folder.size();
    while (start < end && (folder[start] == u' ' || folder[start] == u'\t'))
        ++start;
    while (end > start && (folder[end - 1] == u' ' || folder[end - 1] == u'\t'))
        --end;
    folder = folder.mid(start, end - start);
    if (folder.isEmpty())
        return std::nullopt;
    // Both sides of the comparison with the home folder are cleaned, so a trailing slash makes no
    // difference. The name needs it too: fileName() of "/srv/api/" is empty, but of the cleaned
    // "/srv/api" it is "api".
    const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(Paths::expandTilde(folder)));
    if (path == QDir::cleanPath(Paths::home()))
        return std::nullopt;
    return QFileInfo(path).fileName();
}

} // namespace

namespace VelvixLink {

QString controlFilePath()
{
    return Paths::dataHome() + u"/Velvix/control.json";
}

std::optional<QString> socketPath()
{
    QFile file(controlFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject control = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonValue socket = control.value(u"socket");
    const QJsonValue pid = control.value(u"pid");
    const double number = pid.toDouble();
    // JSON numbers arrive as doubles, so the pid must be whole and between 1 and 2147483647 before
    // it is cast; 12.5 is turned away. Zero and negative numbers must not reach kill(), which
    // takes them to mean groups of processes instead of one.
    if (!socket.isString() || !pid.isDouble() || number != std::trunc(number) || number < 1 ||
        number > std::numeric_limits<qint32>::max())
        return std::nullopt;
    // Signal 0 only asks whether the process exists.
    if (::kill(pid_t(number), 0) != 0)
        return std::nullopt;
    // A live process is not enough, because a pid can be used again after the terminal has ended;
    // the socket must exist as well.
    if (!QFileInfo::exists(socket.toString()))
        return std::nullopt;
    return socket.toString();
}

std::optional<QJsonObject> control(const QJsonObject &request, double timeoutSeconds)
{
    const std::optional<QString> path = socketPath();
    if (!path)
        return std::nullopt;
    const QByteArray encodedPath = QFile::encodeName(*path);
    if (encodedPath.size() >= maxSocketPathBytes)
        return std::nullopt;

    const FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.isValid())
        return std::nullopt;
    const qint64 timeoutMs = qint64(timeoutSeconds * 1000);
    // Splits the milliseconds into whole seconds and microseconds: 0.4 s is 400 ms, which gives 0
    // s and 400000 µs. Callers must pass at least a millisecond, since a timeval of zero means no
    // time limit to these options.
    const timeval timeout{time_t(timeoutMs / 1000), suseconds_t((timeoutMs % 1000) * 1000)};
    ::setsockopt(socket.get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The extra byte is the terminating zero that QByteArray keeps after its data. The length
    // check above leaves room for it: a path of 103 bytes passes, one of 104 does not.
    std::memcpy(address.sun_path, encodedPath.constData(), size_t(encodedPath.size()) + 1);
    if (::connect(socket.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
        return std::nullopt;

    // The whole exchange keeps to the timeout, however the peer spaces its bytes.
    const QDeadlineTimer deadline(timeoutMs);
    if (!sendAll(socket.get(), "CTL\n" + QJsonDocument(request).toJson(QJsonDocument::Compact)))
        return std::nullopt;
    ::shutdown(socket.get(), SHUT_WR);
    const std::optional<QByteArray> reply = receiveAll(socket.get(), deadline);
    if (!reply)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(*reply);
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

QList<Agent> agents()
{
    if (!Prefs::velvixEnabled())
        return {};
    const std::optional<QJsonObject> reply = control({{u"tool"_qs, u"list_agents"_qs}}, 1.0);
    if (!reply || !reply->value(u"agents").isArray())
        return {};
    const QJsonArray listed = reply->value(u"agents").toArray();
    // One item that is not an object voids the whole list, whereas an object without a text name,
    // or of kind "shell", is merely skipped in the loop below.
    if (!std::all_of(listed.begin(), listed.end(), [](const QJsonValue &item) { return item.isObject(); }))
        return {};
    QList<Agent> found;
    for (const QJsonValue &item : listed) {
        const QJsonObject agent = item.toObject();
        const QJsonValue name = agent.value(u"name");
        if (!name.isString() || agent.value(u"kind") == QJsonValue(u"shell"_qs))
            continue;
        found.append({name.toString(), textMember(agent, u"title"_qs, name.toString()),
                      textMember(agent, u"state"_qs, QString())});
    }
    return found;
}

std::optional<Pane> focusedPane()
{
    if (!Prefs::velvixEnabled())
        return std::nullopt;
    const std::optional<QJsonObject> reply = control({{u"tool"_qs, u"focused_pane"_qs}}, 0.4);
    // An "error" member of any type means no pane here, while insert() takes only a text one as a
    // failure.
    if (!reply || reply->isEmpty() || reply->contains(u"error") || !reply->value(u"name").isString())
        return std::nullopt;
    const QString name = reply->value(u"name").toString();
    return Pane{name, textMember(*reply, u"title"_qs, name), projectOf(textMember(*reply, u"folder"_qs, QString()))};
}

std::optional<QString> insert(const QString &text, const QString &agentName)
{
    if (!Prefs::velvixEnabled())
        return QStringLiteral("Velvix is turned off in Snipwell's settings.");
    // The text travels only inside the JSON string; it is never part of a command.
    const std::optional<QJsonObject> reply = control({{u"tool"_qs, u"insert_text"_qs},
                                                      {u"args"_qs, QJsonObject{{u"agent"_qs, agentName}, {u"text"_qs, text}}},
                                                      {u"from"_qs, u"snipwell"_qs}},
                                                     3.0);
    if (!reply)
        return QStringLiteral("Velvix is not running.");
    if (const QJsonValue error = reply->value(u"error"); error.isString())
        return error.toString();
    // Reached only after the terminal has answered without a text error. Bringing it to the front
    // is an extra: if there is no workspace or the app is not found, the call still reports
    // success.
    if (platform::Workspace *workspace = platform::services().workspace) {
        if (const std::optional<platform::RunningApp> terminal = workspace->runningApp(appId))
            workspace->activate(*terminal);
    }
    return std::nullopt;
}

bool isInstalled()
{
    return DesktopEntries::find(appId).has_value();
}

bool isOpen()
{
    const platform::Workspace *workspace = platform::services().workspace;
    // No connection is tried, so a request made right after a true result can still fail.
    return workspace && workspace->runningApp(appId) && socketPath();
}

} // namespace VelvixLink
