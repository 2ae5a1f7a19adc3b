#pragma once

#include "AccessLog.h"
#include "store/Store.h"

#include <QByteArray>
#include <QJsonObject>

#include <memory>
#include <optional>

namespace platform {
class ChangeNotifier;
class ClipboardHandOff;
} // namespace platform

// One MCP session: the connected client, the gate every tool call passes and the store it
// opens. Single-threaded; one request at a time.
class MCPSession {
public:
    struct Environment {
        QString dataDirectory;                         // where the store is opened
        QString accessLogPath;
        platform::ChangeNotifier *notifier = nullptr;  // may be null
        platform::ClipboardHandOff *clipboard = nullptr; // may be null
    };

    explicit MCPSession(Environment environment);
    ~MCPSession();

    // One request line (without its line feed) in; the reply line (without its line feed)
    // out, or none when the request gets no reply (a notification).
    std::optional<QByteArray> handleLine(const QByteArray &line);

    // The sanitised client name from the first initialize; none before it.
    std::optional<QString> client() const { return m_client; }

private:
    std::optional<QJsonObject> handle(const QJsonObject &request);
    QJsonObject initialize(const QJsonObject &params);
    QJsonObject call(const QString &tool, const QJsonObject &arguments);
    // Opens the store on first use and keeps its limit in step with the retention setting.
    bool prepareStore();

    Environment m_environment;
    AccessLog m_accessLog;
    std::optional<QString> m_client;
    std::unique_ptr<Store> m_store;
};
