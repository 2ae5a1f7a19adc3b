#include "XServer.h"

#include "TestEnvironment.h"

#include <QDeadlineTimer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

XServer::XServer()
{
    // -displayfd: Xvfb picks a free display itself and writes its number to the descriptor.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        m_failure = QStringLiteral("no pipe");
        return;
    }
    m_server.setChildProcessModifier([writeEnd = pipeEnds[1]] { ::fcntl(writeEnd, F_SETFD, 0); });
    m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QString::number(pipeEnds[1]),
                                            QStringLiteral("-screen"), QStringLiteral("0"),
                                            QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp"),
                                            // The server stays as it is when its last client leaves:
                                            // a reset refuses the next connection.
                                            QStringLiteral("-noreset")});
    ::close(pipeEnds[1]);
    if (!m_server.waitForStarted(5000)) {
        ::close(pipeEnds[0]);
        m_failure = QStringLiteral("Xvfb did not start (is it installed?)");
        return;
    }
    QByteArray number;
    char c = 0;
    while (::read(pipeEnds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(pipeEnds[0]);
    if (number.isEmpty()) {
        m_failure = QStringLiteral("Xvfb did not report its display");
        return;
    }
    m_display = u':' + QString::fromLatin1(number);
}

XServer::~XServer()
{
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(5000);
    }
}

namespace {

// Whether a window manager has put its EWMH check window on the root window.
bool windowManagerPresent()
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    bool present = false;
    if (!xcb_connection_has_error(connection)) {
        const char *name = "_NET_SUPPORTING_WM_CHECK";
        xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        if (atom) {
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
            xcb_get_property_reply_t *property = xcb_get_property_reply(
                connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
            present = property && xcb_get_property_value_length(property) >= 4;
            std::free(property);
            std::free(atom);
        }
    }
    xcb_disconnect(connection);
    return present;
}

} // namespace

WindowManager::WindowManager()
{
    m_process.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    m_running = m_process.waitForStarted(5000) && waitUntil(windowManagerPresent, 5000);
    // openbox announces itself before it finishes starting up, and does not give the focus
    // to windows mapped during its start-up: give it that moment.
    waitUntil([] { return false; }, 300);
}

WindowManager::~WindowManager()
{
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
}
