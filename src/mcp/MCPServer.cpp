#include "MCPServer.h"

#include "MCPSession.h"
#include "core/FileDescriptor.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

// Reads lines from a file descriptor without ever holding more than the longest allowed
// line: an overlong line is kept only up to one byte past the limit (enough to refuse it)
// and the rest is skipped up to its line feed.
class LineReader {
public:
    explicit LineReader(int fd) : m_fd(fd) {}

    // The next line without its line feed; none at the end of input. A last line without a
    // line feed still counts.
    std::optional<QByteArray> next()
    {
        QByteArray line;
        bool overlong = false;
        for (;;) {
            const qsizetype newline = m_buffer.indexOf('\n', m_position);
            const qsizetype end = newline < 0 ? m_buffer.size() : newline;
            if (!overlong) {
                line.append(m_buffer.constData() + m_position, end - m_position);
                if (line.size() > MCPServer::maxLineBytes) {
                    line.truncate(MCPServer::maxLineBytes + 1);
                    overlong = true;
                }
            }
            if (newline >= 0) {
                m_position = newline + 1;
                return line;
            }
            m_buffer.clear();
            m_position = 0;
            if (!fill())
                return line.isEmpty() ? std::nullopt : std::optional<QByteArray>(line);
        }
    }

private:
    bool fill()
    {
        m_buffer.resize(64 * 1024);
        for (;;) {
            const ssize_t count = ::read(m_fd, m_buffer.data(), size_t(m_buffer.size()));
            if (count < 0 && errno == EINTR)
                continue;
            m_buffer.resize(count > 0 ? count : 0);
            return count > 0;
        }
    }

    int m_fd;
    QByteArray m_buffer;
    qsizetype m_position = 0;
};

// Writes the whole reply and its line feed at once; false when the reader has gone.
bool writeLine(QByteArray line)
{
    line.append('\n');
    return writeAll(STDOUT_FILENO, line);
}

} // namespace

namespace MCPServer {

int run(platform::ChangeNotifier *notifier, platform::ClipboardHandOff *clipboard)
{
    // A client that closes its end must end this process quietly, not with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    MCPSession session({Store::defaultDirectory(), AccessLog::defaultPath(), notifier, clipboard});
    LineReader reader(STDIN_FILENO);
    while (const std::optional<QByteArray> line = reader.next()) {
        if (const std::optional<QByteArray> reply = session.handleLine(*line); reply && !writeLine(*reply))
            break;
    }
    return 0;
}

} // namespace MCPServer
