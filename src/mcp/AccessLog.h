#pragma once

#include <QJsonObject>
#include <QString>

// The MCP server's access log: one JSON object per tool call (and per first initialize),
// keys sorted. It records which tool ran for which client and how the gate decided, never
// clip contents: a "text" argument appears only as its length. Moved to "<name>.1" once
// it passes 5 MiB. Every file error is ignored.
class AccessLog {
public:

    explicit AccessLog(QString path);

    // $XDG_STATE_HOME/Snipwell/Snipwell-MCP.log
    static QString defaultPath();

    // The line for one call, as written (without its line feed).
    static QByteArray line(const QString &tool, const QJsonObject &arguments, const QString &client,
                           const QString &outcome);

    void audit(const QString &tool, const QJsonObject &arguments, const QString &client, const QString &outcome);

    QString path() const { return m_path; }

private:
    QString m_path;
};
