/*
 * Takes HTTP requests on a local port and answers them from the event loop. Each connection goes
 * to serve, which waits until a whole request has arrived, and then to respond, which picks the
 * reply and sends it after its delay. Chat requests are recorded and counted on the way, so a test
 * can check them afterwards.
 */
#include "FakeChatServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QTimer>

FakeChatServer::FakeChatServer(QStringList models) : m_models(std::move(models))
{
    // No port is named, so the system picks a free one and servers can run side by side; baseUrl
    // reads it back.
    listen(QHostAddress::LocalHost);
    connect(this, &QTcpServer::newConnection, this, [this] {
        // Loops because several connections may be waiting by the time the signal is handled.
        while (QTcpSocket *socket = nextPendingConnection())
            serve(socket);
    });
}

QString FakeChatServer::baseUrl() const
{
    return u"http://127.0.0.1:"_qs + QString::number(serverPort()) + u"/v1";
}

// Wraps the text as choices[0].message.content with status 200.
FakeChatServer::Reply FakeChatServer::answer(const QString &content, int delayMs)
{
    const QJsonObject message{{u"role"_qs, u"assistant"_qs}, {u"content"_qs, content}};
    const QJsonObject body{{u"choices"_qs, QJsonArray{QJsonObject{{u"index"_qs, 0}, {u"message"_qs, message}}}}};
    return {200, QJsonDocument(body).toJson(QJsonDocument::Compact), delayMs};
}

void FakeChatServer::serve(QTcpSocket *socket)
{
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        // Peeking leaves the bytes in the socket, so when a request arrives in pieces the next
        // readyRead sees it again from its start.
        const QByteArray received = socket->peek(socket->bytesAvailable());
        const qsizetype headerEnd = received.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        // Stays 0 for a request without a body, such as a GET.
        qsizetype length = 0;
        for (const QByteArray &line : received.left(headerEnd).split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        // The 4 is the blank line's "\r\n\r\n": with headerEnd 100 and length 20, 124 bytes are
        // needed.
        if (received.size() < headerEnd + 4 + length)
            return;
        // Consumes the request so that it is not parsed a second time.
        socket->readAll();
        const QList<QByteArray> requestLine = received.left(received.indexOf("\r\n")).split(' ');
        respond(socket, requestLine.value(0), requestLine.value(1), received.mid(headerEnd + 4, length));
    });
}

void FakeChatServer::respond(QTcpSocket *socket, const QByteArray &method, const QByteArray &path,
                             const QByteArray &body)
{
    Reply reply{404, R"({"error":{"message":"no such path"}})"};
    bool chat = false;
    if (method == "GET" && path == "/v1/models") {
        QJsonArray data;
        for (const QString &model : std::as_const(m_models))
            data.append(QJsonObject{{u"id"_qs, model}, {u"object"_qs, u"model"_qs}});
        reply = {200, QJsonDocument(QJsonObject{{u"object"_qs, u"list"_qs}, {u"data"_qs, data}}).toJson()};
    } else if (method == "POST" && path == "/v1/chat/completions") {
        chat = true;
        const QJsonObject request = QJsonDocument::fromJson(body).object();
        m_chatRequests.append(request);
        // Counted up on arrival and down when the reply goes out, so two chat requests with
        // overlapping delays give 2.
        m_mostAtOnce = std::max(m_mostAtOnce, ++m_open);
        reply = m_replier ? m_replier(request) : answer(QString());
    }
    // A timer instead of a sleep lets other requests come in during the delay.
    QTimer::singleShot(reply.delayMs, socket, [this, socket, reply, chat] {
        if (chat)
            --m_open;
        socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Type: application/json\r\n"
                      "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
                      reply.body);
        // Closes only after the pending bytes are written; the disconnected signal then deletes
        // the socket.
        socket->disconnectFromHost();
    });
}
