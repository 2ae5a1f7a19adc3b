/*
 * Keeps one child process and passes images to it over a socket pair, which serves as the child's
 * standard input and output. recognize() starts the child when none runs, hands the image to
 * exchange(), and uses the Failure reported there to keep the child, end it, or end it and try
 * again. watchIdle() runs on a thread of its own and ends a child left unused. Both work on
 * m_worker and m_lastUse under m_mutex, and m_changed wakes the idle thread after a start, an
 * exchange or the closing of the object.
 */
#include "WorkerTextRecognizer.h"

#include "ImageReadingProtocol.h"
#include "core/Log.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

using namespace std::chrono;
using namespace ImageReadingProtocol;

namespace {

// How a transfer went: ended means the other side closed its end, failed leaves the reason in
// errno.
enum class Io { done, ended, timedOut, failed };

// Waits until the fd is ready for the events or the deadline passes.
Io await(int fd, short events, steady_clock::time_point deadline)
{
    // The time left is worked out anew on each pass, so interrupted polls do not push the deadline
    // back.
    for (;;) {
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        if (left <= 0)
            return Io::timedOut;
        pollfd watched{fd, events, 0};
        // The cap keeps the value within an int. With ten minutes left, one poll waits 60,000 ms,
        // returns 0, and the loop goes on with nine minutes.
        const int ready = ::poll(&watched, 1, int(std::min<qint64>(left, 60'000)));
        if (ready < 0 && errno != EINTR)
            return Io::failed;
        if (ready > 0)
            return Io::done; // readable, writable, or hung up: the next call says which
    }
}

// On a socket so that a worker that went away fails the send instead of raising SIGPIPE.
Io sendAll(int fd, QByteArrayView bytes, steady_clock::time_point deadline)
{
    while (!bytes.isEmpty()) {
        const ssize_t sent = ::send(fd, bytes.data(), size_t(bytes.size()), MSG_NOSIGNAL);
        if (sent > 0) {
            // The socket may take only part of the bytes; the rest goes out on the next pass.
            bytes = bytes.sliced(sent);
        } else if (sent < 0 && (errno == EAGAIN || errno == EINTR)) {
            // Our end is non-blocking, so a full buffer shows up as EAGAIN and the wait happens in
            // await(), where the deadline applies.
            if (const Io waited = await(fd, POLLOUT, deadline); waited != Io::done)
                return waited;
        } else {
            return errno == EPIPE || errno == ECONNRESET ? Io::ended : Io::failed;
        }
    }
    return Io::done;
}

// Fills exactly size bytes or reports why not. A size of 0 is done at once, without touching the
// socket, so an empty payload needs no special case.
Io receiveAll(int fd, char *data, qsizetype size, steady_clock::time_point deadline)
{
    while (size > 0) {
        const ssize_t got = ::recv(fd, data, size_t(size), 0);
        if (got > 0) {
            data += got;
            size -= got;
        } else if (got == 0) {
            // Zero bytes from a stream socket is its end, here before everything asked for has
            // come.
            return Io::ended;
        } else if (errno == EAGAIN || errno == EINTR) {
            if (const Io waited = await(fd, POLLIN, deadline); waited != Io::done)
                return waited;
        } else {
            return errno == ECONNRESET ? Io::ended : Io::failed;
        }
    }
    return Io::done;
}

QString describeStatus(int status)
{
    if (WIFEXITED(status))
        return u"exited with status "_qs + QString::number(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
        // The abbreviation has no SIG prefix and is null for an unknown signal: 9 gives "ended by
        // signal 9 (KILL)".
        const char *name = sigabbrev_np(WTERMSIG(status));
        return u"ended by signal "_qs + QString::number(WTERMSIG(status)) +
               (name ? u" ("_qs + QString::fromLatin1(name) + u')' : QString());
    }
    return u"ended"_qs;
}

QString secondsText(milliseconds time)
{
    // Dividing by a floating-point number keeps fractions: 1500 ms becomes "1.5 s".
    return QString::number(time.count() / 1000.0) + u" s"_qs;
}

} // namespace

WorkerTextRecognizer::WorkerTextRecognizer(Options options)
    : m_options(std::move(options)), m_idleWatch([this] { watchIdle(); })
{
}

WorkerTextRecognizer::~WorkerTextRecognizer()
{
    {
        // Taking the lock waits for a reading in progress. m_closing changes under it so that the
        // idle thread cannot miss the change between testing the flag and starting to wait.
        const std::lock_guard lock(m_mutex);
        m_closing = true;
        (void)endWorker(seconds(2));
    }
    m_changed.notify_all();
    // Joined only after the lock is released, because watchIdle() has to take the mutex again
    // before it can return.
    m_idleWatch.join();
}

Result<void> WorkerTextRecognizer::startWorker()
{
    int ends[2];
    // Close-on-exec keeps our end out of the worker. If the worker held a copy of it, closing ours
    // would never show up there as the end of input. The copies made with dup2 below do not
    // inherit the flag, so stdin and stdout stay open.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return Error{u"could not make the worker's channel: "_qs + QString::fromLocal8Bit(std::strerror(errno))};
    FileDescriptor ours(ends[0]);
    const FileDescriptor theirs(ends[1]);

    std::vector<QByteArray> arguments{m_options.program.toLocal8Bit()};
    for (const QString &argument : m_options.arguments)
        arguments.push_back(argument.toLocal8Bit());
    // These pointers lead into the byte arrays above, so the list must be complete before they are
    // taken and must live until the spawn is done.
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, theirs.get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, theirs.get(), STDOUT_FILENO);
    // The calling thread may block signals, and the app may ignore SIGPIPE: the worker
    // starts with neither.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    for (const int signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP})
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns the error number itself, so the message is made from that and not from
    // errno.
    if (failed != 0)
        return Error{u"could not start the text reading worker "_qs + m_options.program + u": "_qs +
                     QString::fromLocal8Bit(std::strerror(failed))};

    ::fcntl(ours.get(), F_SETFL, ::fcntl(ours.get(), F_GETFL) | O_NONBLOCK);
    // From here on the process must be reaped, either by endWorker() or by the check in
    // recognize(). The caller holds m_mutex.
    m_worker = Worker{pid, std::move(ours)};
    m_pid = pid;
    ++m_started;
    m_lastUse = steady_clock::now();
    Log::write(u"read-images: started worker "_qs + QString::number(pid));
    // The idle thread waits without a time limit while there is no worker, so it has to be told of
    // this one.
    m_changed.notify_all();
    return {};
}

// Needs m_mutex held, and keeps it for up to the grace time. With no worker it does nothing and
// returns an empty string.
QString WorkerTextRecognizer::endWorker(milliseconds grace)
{
    if (!m_worker)
        return {};
    const pid_t pid = m_worker->pid;
    m_worker->channel.reset(); // the end of its input: a waiting worker exits
    int status = 0;
    const auto deadline = steady_clock::now() + grace;
    for (;;) {
        // Asked without blocking, every 5 ms, so that the grace time can run out. A grace of 0
        // still looks once and then kills straight away.
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            break;
        if (ended < 0 && errno != EINTR) {
            // The process cannot be waited for, for example because it was already reaped; -1
            // marks that there is no status to describe.
            status = -1;
            break;
        }
        if (steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            // After SIGKILL a blocking wait is enough. It collects the process, so no zombie is
            // left, and starts over if a signal interrupts it.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        std::this_thread::sleep_for(milliseconds(5));
    }
    m_worker.reset();
    m_pid = 0;
    return status == -1 ? u"was gone"_qs : describeStatus(status);
}

// Sends one image and reads its reply; the caller holds m_mutex and has made sure of a worker.
// failure is set only when the worker should not be used again, so an image that cannot be decoded
// returns an error but leaves it at none.
Result<platform::Recognition> WorkerTextRecognizer::exchange(const QByteArray &image, Failure &failure)
{
    const quint32 id = m_nextId++;
    const int fd = m_worker->channel.get();
    // One deadline covers the sending and the whole reply, rather than each step having its own.
    const auto deadline = steady_clock::now() + m_options.replyTimeout;
    auto failed = [&failure](Failure kind, const QString &text) {
        failure = kind;
        return Error{text};
    };
    auto ioFailure = [&](Io io, const QString &doing) {
        switch (io) {
        case Io::timedOut:
            return failed(Failure::timedOut, u"no reply within "_qs + secondsText(m_options.replyTimeout));
        // The phase matters: a worker gone during sending leads to a retry in recognize(), one
        // gone during the reply does not.
        case Io::ended:
            return doing == u"sending" ? failed(Failure::sendFailed, u"the worker was gone"_qs)
                                       : failed(Failure::broken, u"the reply was cut short"_qs);
        default:
            return failed(Failure::broken, u"the worker's channel failed while "_qs + doing + u": "_qs +
                                               QString::fromLocal8Bit(std::strerror(errno)));
        }
    };

    // Sent in two parts, so that a large image is not copied.
    Io io = sendAll(fd, encodeHeader({Kind::request, id, quint32(image.size())}), deadline);
    if (io == Io::done)
        io = sendAll(fd, image, deadline);
    if (io != Io::done)
        return ioFailure(io, u"sending"_qs);

    // The header has a fixed size and gives the length of the payload that follows.
    char headerBytes[headerSize];
    if (io = receiveAll(fd, headerBytes, headerSize, deadline); io != Io::done)
        return ioFailure(io, u"replying"_qs);
    const Result<Header> header = decodeHeader(QByteArrayView(headerBytes, headerSize), Kind::reply);
    if (!header)
        return failed(Failure::broken, u"a bad reply: "_qs + header.error().text);
    // Replies carry the id of their request. A different one means that the two sides are out of
    // step, and the stream cannot be used further.
    if (header.value().id != id)
        return failed(Failure::broken, u"a reply to request "_qs + QString::number(header.value().id) +
                                           u" while waiting for "_qs + QString::number(id));
    // Left unfilled because receiveAll() either writes every byte or the payload is dropped.
    QByteArray payload(qsizetype(header.value().length), Qt::Uninitialized);
    if (io = receiveAll(fd, payload.data(), payload.size(), deadline); io != Io::done)
        return ioFailure(io, u"replying"_qs);
    const Result<Reply> reply = decodeReply(id, payload);
    if (!reply)
        return failed(Failure::broken, u"a bad reply: "_qs + reply.error().text);

    switch (reply.value().status) {
    case Reply::Status::read:
        return reply.value().recognition;
    case Reply::Status::notAnImage:
        return Error{reply.value().error, notAnImage};
    case Reply::Status::failed:
        // A worker that failed may be on its way out (it ran out of memory): the next image
        // gets a fresh one rather than a race with its exit.
        failure = Failure::failedReply;
        return Error{reply.value().error};
    }
    return failed(Failure::broken, u"a reply with an unknown status"_qs);
}

Result<platform::Recognition> WorkerTextRecognizer::recognize(const QByteArray &encodedImage)
{
    // Refused before the lock is taken, so an oversized image neither waits for other readings nor
    // starts a worker.
    if (encodedImage.size() > qsizetype(maxRequestBytes))
        return Error{u"the image is larger than the worker takes ("_qs + QString::number(maxRequestBytes) + u" bytes)"_qs};
    std::unique_lock lock(m_mutex);
    // Two attempts at most, and only timedOut and sendFailed lead to the second. The count is
    // shared: a timeout followed by a failed send ends with an error, not a third try.
    for (int attempt = 1;; ++attempt) {
        // A worker killed while it idled (by the system, say) is noticed here, not as a
        // failure of this image.
        if (m_worker && ::waitpid(m_worker->pid, nullptr, WNOHANG) == m_worker->pid) {
            // This waitpid has already reaped the process, so the worker is dropped directly
            // instead of through endWorker(), which would find nothing to wait for.
            m_worker.reset();
            m_pid = 0;
            Log::write(u"read-images: the worker had ended while idle"_qs);
        }
        if (!m_worker) {
            if (Result<void> started = startWorker(); !started)
                return started.error();
        }
        Failure failure = Failure::none;
        Result<platform::Recognition> result = exchange(encodedImage, failure);
        // Idle time counts from the end of an exchange, so a long reading does not use it up.
        m_lastUse = steady_clock::now();
        m_changed.notify_all();
        switch (failure) {
        case Failure::none:
            return result;
        case Failure::failedReply:
            Log::write(u"read-images: the worker could not read an image ("_qs + result.error().text +
                       u"); it "_qs + endWorker(milliseconds(500)));
            return result;
        case Failure::timedOut: {
            // No grace here: this worker has already had the whole reply timeout.
            const QString ended = endWorker(milliseconds(0));
            if (attempt == 1) {
                Log::write(u"read-images: "_qs + result.error().text + u"; worker "_qs + ended + u"; retrying once"_qs);
                continue;
            }
            Log::write(u"read-images: "_qs + result.error().text + u" again; worker "_qs + ended +
                       u"; the image stays unread"_qs);
            return Error{u"the text reading worker gave "_qs + result.error().text + u" twice"_qs};
        }
        // The worker can still go away between the check above and the send. The image was not
        // fully handed over, so a new worker gets it.
        case Failure::sendFailed: {
            const QString ended = endWorker(milliseconds(500));
            Log::write(u"read-images: worker "_qs + ended + u" before it took the image"_qs +
                       (attempt == 1 ? u"; retrying once"_qs : QString()));
            if (attempt == 1)
                continue;
            return Error{u"the text reading worker "_qs + ended + u" before it took the image"_qs};
        }
        // Not tried again, since the image itself may have brought the worker down. The next call
        // starts a new one.
        case Failure::broken: {
            const QString ended = endWorker(milliseconds(500));
            Log::write(u"read-images: "_qs + result.error().text + u"; worker "_qs + ended);
            return Error{u"the text reading worker failed: "_qs + result.error().text + u" (it "_qs + ended + u')'};
        }
        }
    }
}

// Body of m_idleWatch. It holds m_mutex except while waiting on m_changed, so it cannot end a
// worker in the middle of an exchange.
void WorkerTextRecognizer::watchIdle()
{
    std::unique_lock lock(m_mutex);
    while (!m_closing) {
        if (!m_worker) {
            m_changed.wait(lock);
            continue;
        }
        // Worked out anew after every wake-up, because m_lastUse may have moved. With a timeout of
        // 60 s and a last use at second 100, the worker is due at 160; a reading that ends at 150
        // moves that to 210.
        const auto due = m_lastUse + m_options.idleTimeout;
        if (steady_clock::now() >= due) {
            const QString ended = endWorker(seconds(2));
            Log::write(u"read-images: worker idle for "_qs + secondsText(m_options.idleTimeout) + u"; it "_qs + ended);
            continue;
        }
        m_changed.wait_until(lock, due);
    }
}
