#include "Defaults.h"

#include "Log.h"
#include "Paths.h"
#include "PrivateFiles.h"

#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include <optional>

namespace {

// The file's members; an empty file has none. None when it is not one JSON object.
std::optional<QSettings::SettingsMap> parsed(const QByteArray &bytes)
{
    if (bytes.trimmed().isEmpty())
        return QSettings::SettingsMap();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object().toVariantMap();
}

bool readJson(QIODevice &device, QSettings::SettingsMap &map)
{
    std::optional<QSettings::SettingsMap> members = parsed(device.readAll());
    if (members)
        map = std::move(*members);
    return members.has_value();
}

bool writeJson(QIODevice &device, const QSettings::SettingsMap &map)
{
    const QByteArray bytes = QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Indented);
    return device.write(bytes) == bytes.size();
}

// QSettings re-reads the file on its own after a write, from the event loop. Every write
// here syncs at once, so that late sync only takes in other processes' changes unnoticed:
// it is dropped.
class DeferredSyncFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::UpdateRequest; }
};

QSettings::Format jsonFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("json"), readJson, writeJson);
    return format;
}

} // namespace

Defaults::Defaults(const QString &filePath)
    : m_settings(std::make_unique<QSettings>(filePath, jsonFormat()))
{
    m_settings->installEventFilter(new DeferredSyncFilter(m_settings.get()));
}

Defaults::~Defaults() = default;

Defaults &Defaults::shared()
{
    static Defaults defaults(Paths::preferencesFile());
    return defaults;
}

QVariant Defaults::value(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    return m_settings->value(key);
}

QVariantMap Defaults::values() const
{
    std::lock_guard lock(m_mutex);
    return valuesLocked();
}

QVariantMap Defaults::valuesLocked() const
{
    QVariantMap all;
    for (const QString &key : m_settings->allKeys())
        all.insert(key, m_settings->value(key));
    return all;
}

void Defaults::setValue(const QString &key, const QVariant &value)
{
    std::lock_guard lock(m_mutex);
    m_settings->setValue(key, value);
    write();
}

void Defaults::remove(const QString &key)
{
    std::lock_guard lock(m_mutex);
    m_settings->remove(key);
    write();
}

void Defaults::update(const QString &key, const std::function<QVariant(const QVariant &)> &change)
{
    std::lock_guard lock(m_mutex);
    syncNotingChanges();
    m_settings->setValue(key, change(m_settings->value(key)));
    write();
}

void Defaults::write()
{
    keepBrokenFileAside();
    createPrivately();
    syncNotingChanges();
}

void Defaults::createPrivately() const
{
    // QSettings would create the file (and its folder) readable by everyone; a file that
    // exists keeps its permissions when QSettings replaces it.
    const QString path = m_settings->fileName();
    if (QFileInfo::exists(path))
        return;
    PrivateFiles::makeFolder(QFileInfo(path).absolutePath());
    QFile file(path);
    (void)file.open(QIODevice::WriteOnly, PrivateFiles::filePermissions);
}

void Defaults::syncNotingChanges()
{
    // This process's writes are in memory before the sync, so only others' make a difference.
    const QVariantMap before = valuesLocked();
    m_settings->sync();
    const QVariantMap after = valuesLocked();
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (after.value(it.key()) != it.value())
            m_changedOutside.insert(it.key());
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key()))
            m_changedOutside.insert(it.key());
    }
}

QStringList Defaults::takeChangesFromOutside()
{
    std::lock_guard lock(m_mutex);
    QStringList keys(m_changedOutside.cbegin(), m_changedOutside.cend());
    m_changedOutside.clear();
    keys.sort();
    return keys;
}

void Defaults::keepBrokenFileAside() const
{
    // A file that does not parse reads as no preferences at all, so writing now would
    // leave only the keys written: one typo would cost the user every setting.
    const QString path = m_settings->fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || parsed(file.readAll()))
        return;
    file.close();
    // Not the same second twice: a second broken copy gets a number.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd'T'HHmmss'Z'"_qs);
    QString aside = path + u".broken-" + stamp;
    for (int attempt = 2; QFileInfo::exists(aside); ++attempt)
        aside = path + u".broken-" + stamp + u'-' + QString::number(attempt);
    if (file.rename(aside))
        Log::write(u"preferences file did not parse, kept as " + aside + u" and started afresh");
    else
        Log::write(u"preferences file did not parse and could not be kept aside: " + file.errorString());
}

void Defaults::sync()
{
    std::lock_guard lock(m_mutex);
    syncNotingChanges();
}

QString Defaults::filePath() const
{
    return m_settings->fileName();
}
