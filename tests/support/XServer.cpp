#include "XServer.h"

#include <QDeadlineTimer>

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
                                            QStringLiteral("tcp")});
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
