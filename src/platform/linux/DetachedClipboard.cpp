/*
 * Hands clipboard content to a separate process that outlives the caller. handOff() creates two
 * pipes, forks twice, runs the executable in serving mode, sends it the encoded content and waits
 * for a one-line answer. encode() and decode() are the two ends of that pipe, so a change to one
 * needs the same change in the other.
 */
#include "DetachedClipboard.h"

#include "core/FileDescriptor.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int confirmationTimeoutMs = 5000;

// Reads the server's one-line answer, waiting at most the timeout in all.
QByteArray readAnswer(int fd)
{
    QByteArray answer;
    char chunk[512];
    for (;;) {
        pollfd readable{fd, POLLIN, 0};
        const int ready = ::poll(&readable, 1, confirmationTimeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        // When the wait ends with nothing received, the empty answer leads to the last error in
        // handOff().
        if (ready <= 0)
            return answer;
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return answer;
        answer.append(chunk, count);
        // One newline ends the answer and is cut off: "ok\n" becomes "ok", which is what handOff()
        // compares with. The size limit stops a server that keeps writing without one.
        if (answer.contains('\n') || answer.size() > 4096)
            return answer.left(answer.indexOf('\n'));
    }
}

} // namespace

DetachedClipboard::DetachedClipboard(QString executable) : m_executable(std::move(executable)) {}

QByteArray DetachedClipboard::encode(const platform::ClipboardContent &content)
{
    using Kind = platform::ClipboardContent::Kind;
    switch (content.kind) {
    case Kind::text:
        return "text\n" + content.text.toUtf8();
    case Kind::image:
        return "image\n" + content.png;
    case Kind::files:
        return "files\n" + content.paths.join(u'\n').toUtf8();
    }
    Q_UNREACHABLE();
}

std::optional<platform::ClipboardContent> DetachedClipboard::decode(const QByteArray &bytes)
{
    using Kind = platform::ClipboardContent::Kind;
    // Only the first newline separates kind from payload, so "text\na\nb" gives the kind "text"
    // and the payload "a\nb", and PNG bytes may contain newlines too.
    const qsizetype newline = bytes.indexOf('\n');
    if (newline < 0)
        return std::nullopt;
    const QByteArray kind = bytes.left(newline);
    const QByteArray payload = bytes.mid(newline + 1);
    platform::ClipboardContent content;
    if (kind == "text") {
        content.kind = Kind::text;
        content.text = QString::fromUtf8(payload);
    } else if (kind == "image") {
        content.kind = Kind::image;
        content.png = payload;
    } else if (kind == "files") {
        content.kind = Kind::files;
        // "files\n/a\n/b" gives two paths; skipping empty parts makes "files\n" an empty list
        // instead of one empty path.
        content.paths = QString::fromUtf8(payload).split(u'\n', Qt::SkipEmptyParts);
    } else {
        return std::nullopt;
    }
    return content;
}

Result<void> DetachedClipboard::handOff(const platform::ClipboardContent &content)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return Error{QStringLiteral("there is no X display to put it on.")};

    int toServer[2], fromServer[2];
    // Close-on-exec keeps the original pipe ends out of the new program; the dup2() copies on
    // standard input and output do not inherit the flag. Otherwise the owner would hold the write
    // end of its own input and never see it end.
    if (::pipe2(toServer, O_CLOEXEC) != 0)
        return Error{QStringLiteral("could not start the clipboard owner.")};
    FileDescriptor toRead(toServer[0]), toWrite(toServer[1]);
    if (::pipe2(fromServer, O_CLOEXEC) != 0)
        return Error{QStringLiteral("could not start the clipboard owner.")};
    FileDescriptor answerRead(fromServer[0]), answerWrite(fromServer[1]);

    // Everything the child needs is made before fork: after it only async-signal-safe calls.
    const QByteArray program = m_executable.toLocal8Bit();
    char serveArgument[] = "--serve-clipboard";
    // argv[0] points into program's buffer, so program must stay alive and unchanged until the
    // fork.
    char *const argv[] = {const_cast<char *>(program.constData()), serveArgument, nullptr};

    const pid_t child = ::fork();
    if (child < 0)
        return Error{QStringLiteral("could not start the clipboard owner.")};
    if (child == 0) {
        // A new session and a second fork: the owner is nobody's child here and lives on
        // after the MCP server exits or is stopped.
        ::setsid();
        const pid_t owner = ::fork();
        if (owner != 0)
            ::_exit(owner < 0 ? 1 : 0);
        ::dup2(toServer[0], STDIN_FILENO);
        ::dup2(fromServer[1], STDOUT_FILENO);
        // The owner may live long after this call, so its messages should not keep going to the
        // caller's standard error.
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull >= 0)
            ::dup2(devNull, STDERR_FILENO);
        ::execv(argv[0], argv);
        ::_exit(127);
    }
    int status = 0;
    // This reaps the intermediate process, which exits right after the second fork; the owner
    // itself is not waited for.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The parent must drop the owner's ends. With them open here, a dead owner would cause neither
    // a write error nor an end of input on the answer pipe.
    toRead.reset();
    answerWrite.reset();

    // The owner reads everything before it answers, so a large image cannot deadlock here.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    // With SIGPIPE ignored, an owner that died makes the write fail instead of ending this
    // process.
    const bool sent = writeAll(toWrite.get(), encode(content));
    std::signal(SIGPIPE, previous);
    // Closing the pipe is the end of input that serve() reads up to; without it the owner would
    // not answer.
    toWrite.reset();
    if (!sent)
        return Error{QStringLiteral("the clipboard owner did not take the content.")};

    const QByteArray answer = readAnswer(answerRead.get());
    if (answer == "ok")
        return {};
    // The prefix is seven characters long, so "error: no content was given." becomes "no content
    // was given."
    if (answer.startsWith("error: "))
        return Error{QString::fromUtf8(answer.mid(7))};
    return Error{QStringLiteral("the clipboard owner did not answer.")};
}
