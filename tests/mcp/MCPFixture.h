/*
 * Tests talk to the session as a client would: a helper builds a JSON-RPC request, sends it as one
 * compact line and parses the line that comes back. Clips go in through the separate history
 * store, so a test can compare what the tools report with what it stored itself. The tool helpers
 * then unpack the result's text, and the log helpers read the access log from disk. The client has
 * to be allowed and introduced through connect before a test relies on its access.
 */
#pragma once

#include "core/Defaults.h"
#include "core/Prefs.h"
#include "mcp/MCPSession.h"
#include "platform/fake/FakeChangeNotifier.h"
#include "platform/fake/FakeClipboardHandOff.h"

#include <QFile>
#include <QJsonArray>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A session over a temporary data folder and access log, with the desktop faked, and a
// second store on the same folder to set the history up.
class MCPFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The preferences are shared by the whole process and nothing clears them after a test, so
        // values left by an earlier one go before the session is built.
        for (const QString &key : {PrefKey::mcpEnabled, PrefKey::mcpAllowedClients, PrefKey::mcpClients,
                                   PrefKey::mcpClipboardWrite, PrefKey::ignoredApps, PrefKey::retentionLimit})
            Defaults::shared().remove(key);
        newSession();
    }

    // Also lets a test start over with a new session: folder, log, fakes and history stay. The new
    // session is constructed before the old one is destroyed.
    void newSession()
    {
        m_session = std::make_unique<MCPSession>(
            MCPSession::Environment{dataDirectory(), logPath(), &m_notifier, &m_clipboard});
    }

    QString dataDirectory() const { return m_folder.path() + u"/data"; }
    QString logPath() const { return m_folder.path() + u"/Snipwell-MCP.log"; }
    MCPSession &session() { return *m_session; }

    // The history as the app would write it.
    Store &history()
    {
        // Opened on first use, so a test that needs no clips opens no second store.
        if (!m_history)
            m_history = std::move(Store::open(dataDirectory(), 25000)).value();
        return *m_history;
    }

    Clip addText(const QString &text, const QString &app = QStringLiteral("org.example.Editor"),
                 const QString &appName = QStringLiteral("Editor"))
    {
        // Each clip is one second newer than the last, 09:00:01 then 09:00:02, so their order
        // never hangs on the speed of the test.
        m_clock = m_clock.addSecs(1);
        const Clip clip = Clip::make(Clip::Kind::text, text, std::nullopt, std::nullopt, std::nullopt, app, appName,
                                     false, m_clock);
        return history().add(clip, std::nullopt).value().clip;
    }

    // Empty when the session gives no reply; a reply that is not a JSON object comes back as an
    // empty object.
    std::optional<QJsonObject> sendLine(const QByteArray &line)
    {
        const std::optional<QByteArray> reply = session().handleLine(line);
        if (!reply)
            return std::nullopt;
        EXPECT_FALSE(reply->contains('\n')) << "a reply is exactly one line";
        return QJsonDocument::fromJson(*reply).object();
    }

    QJsonObject send(const QJsonObject &request)
    {
        const std::optional<QJsonObject> reply = sendLine(QJsonDocument(request).toJson(QJsonDocument::Compact));
        EXPECT_TRUE(reply.has_value());
        return reply.value_or(QJsonObject());
    }

    static QJsonObject request(const QString &method, const QJsonObject &params = {}, QJsonValue id = 1)
    {
        return {{u"jsonrpc"_qs, u"2.0"_qs}, {u"id"_qs, id}, {u"method"_qs, method}, {u"params"_qs, params}};
    }

    // Takes any JSON value, so a test can also send a name that is not a string.
    void initialize(const QJsonValue &name)
    {
        send(request(u"initialize"_qs, {{u"clientInfo"_qs, QJsonObject{{u"name"_qs, name}}}}));
    }

    // Server on, client allowed and connected.
    void connect(const QString &name = QStringLiteral("tester"))
    {
        Prefs::setValue(PrefKey::mcpEnabled, true);
        Prefs::setMcpAllowedClients({name});
        initialize(name);
    }

    // A JSON-RPC error carries no result, so it gives an empty object here, for which isError is
    // false.
    QJsonObject call(const QString &tool, const QJsonObject &arguments = {})
    {
        return send(request(u"tools/call"_qs, {{u"name"_qs, tool}, {u"arguments"_qs, arguments}}))
            .value(u"result"_qs)
            .toObject();
    }

    static QString text(const QJsonObject &result)
    {
        return result.value(u"content"_qs).toArray().first().toObject().value(u"text"_qs).toString();
    }

    static bool isError(const QJsonObject &result) { return result.value(u"isError"_qs).toBool(); }

    // The JSON a listing or get_clip sent as its text.
    static QJsonObject json(const QJsonObject &result)
    {
        return QJsonDocument::fromJson(text(result).toUtf8()).object();
    }

    static QStringList listedIds(const QJsonObject &result)
    {
        QStringList ids;
        for (const QJsonValue &clip : json(result).value(u"clips"_qs).toArray())
            ids << clip.toObject().value(u"id"_qs).toString();
        return ids;
    }

    QList<QJsonObject> logEntries() const
    {
        QFile file(logPath());
        QList<QJsonObject> entries;
        if (!file.open(QIODevice::ReadOnly))
            return entries;
        // A closing newline leaves an empty last piece, which is no entry.
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (!line.isEmpty())
                entries << QJsonDocument::fromJson(line).object();
        }
        return entries;
    }

    QByteArray logText() const
    {
        QFile file(logPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The session holds plain pointers to both fakes, so they are declared before it and outlive
    // it.
    platform::FakeChangeNotifier m_notifier;
    platform::FakeClipboardHandOff m_clipboard;

private:
    QTemporaryDir m_folder;
    std::unique_ptr<MCPSession> m_session;
    std::unique_ptr<Store> m_history;
    QDateTime m_clock = QDateTime(QDate(2025, 6, 18), QTime(9, 0), Qt::UTC);
};
