#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QTcpServer>

#include <functional>

// A chat-completions endpoint on 127.0.0.1 for the language-model tests: answers
// GET <base>/models with the models it was given and POST <base>/chat/completions with what
// the test's replier says. HTTP/1.1 with Content-Length, one request per connection. It
// serves from the thread it lives on: keep that thread's event loop running.
class FakeChatServer : public QTcpServer {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        int delayMs = 0;
    };
    // The reply to one chat request (its parsed JSON body).
    using Replier = std::function<Reply(const QJsonObject &request)>;

    explicit FakeChatServer(QStringList models = {QStringLiteral("tiny-model")});

    // "http://127.0.0.1:<port>/v1"
    QString baseUrl() const;

    void setReplier(Replier replier) { m_replier = std::move(replier); }
    // A reply whose message content is the text.
    static Reply answer(const QString &content, int delayMs = 0);

    // The chat requests received, in order.
    const QList<QJsonObject> &chatRequests() const { return m_chatRequests; }
    // The largest number of chat requests open at the same time.
    int mostAtOnce() const { return m_mostAtOnce; }

private:
    void serve(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const QByteArray &method, const QByteArray &path, const QByteArray &body);

    QStringList m_models;
    Replier m_replier;
    QList<QJsonObject> m_chatRequests;
    int m_open = 0;
    int m_mostAtOnce = 0;
};
