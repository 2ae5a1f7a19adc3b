#include "AccessLog.h"

#include "core/Graphemes.h"
#include "core/Log.h"
#include "core/Paths.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

constexpr qsizetype maxArgumentNameLength = 32;
constexpr qsizetype maxArgumentValueLength = 200;

// An argument's everyday text form: numbers in decimal, truth values as 1 and 0.
QString textForm(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Double:
        return value.toVariant().toString();
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("null");
}

} // namespace

AccessLog::AccessLog(QString path) : m_path(std::move(path)) {}

QString AccessLog::defaultPath()
{
    return Paths::logDirectory() + u"/Snipwell-MCP.log";
}

QByteArray AccessLog::line(const QString &tool, const QJsonObject &arguments, const QString &client,
                           const QString &outcome)
{
    QJsonObject args;
    for (auto it = arguments.constBegin(); it != arguments.constEnd(); ++it) {
        if (graphemeCount(it.key()) > maxArgumentNameLength)
            continue;
        if (it.key() == u"text") {
            const qsizetype length = it.value().isString() ? graphemeCount(it.value().toString()) : 0;
            args.insert(it.key(), QString(u'<' + QString::number(length) + u" chars>"));
        } else {
            args.insert(it.key(), graphemePrefix(textForm(it.value()), maxArgumentValueLength));
        }
    }
    // QJsonObject keeps its keys sorted, so the line's keys come out in order.
    const QJsonObject entry{
        {QStringLiteral("args"), args},
        {QStringLiteral("client"), client},
        {QStringLiteral("outcome"), outcome},
        {QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
        {QStringLiteral("tool"), graphemePrefix(tool, maxArgumentValueLength)},
    };
    // Readers of this log expect forward slashes escaped, as most JSON writers do; Qt's
    // never does. A slash can only stand inside a string here, where "\/" means the same.
    return QJsonDocument(entry).toJson(QJsonDocument::Compact).replace("/", "\\/");
}

void AccessLog::audit(const QString &tool, const QJsonObject &arguments, const QString &client,
                      const QString &outcome)
{
    Log::append(m_path, line(tool, arguments, client, outcome) + '\n');
}
