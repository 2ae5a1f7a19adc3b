#pragma once

#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <mutex>

class QSettings;

// The per-user key-value store both processes share: one flat JSON object in a file, one
// member per preference key, so a boolean stays a boolean and a list stays a list. Other
// programs (and users) may edit the file. Thread-safe.
class Defaults {
public:
    explicit Defaults(const QString &filePath);
    ~Defaults();
    Defaults(const Defaults &) = delete;
    Defaults &operator=(const Defaults &) = delete;

    // The store at Paths::preferencesFile(), made on first use.
    static Defaults &shared();

    // The stored value, or an invalid QVariant when the key is absent. Numbers come back as
    // integers or doubles, lists as QVariantList, as the JSON holds them.
    QVariant value(const QString &key) const;

    // Every key and its value, as value() reads them.
    QVariantMap values() const;

    // Stores the value and writes the file at once. A file that does not parse is first
    // kept aside as "<file>.broken-<UTC time>" (logged), never written over.
    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);

    // Read-modify-write of one key: picks up the file first, then stores what change makes
    // of the current value (an invalid QVariant when absent), so what another process
    // wrote meanwhile is not dropped.
    void update(const QString &key, const std::function<QVariant(const QVariant &)> &change);

    // Writes pending changes and picks up what another process wrote since the last sync.
    void sync();

    // The keys whose values another process changed (added, removed) as seen by the syncs
    // since the last call, sorted; this process's own writes are not among them.
    QStringList takeChangesFromOutside();

    QString filePath() const;

private:
    // Under m_mutex: QSettings' sync, noting the keys it brought in from the file.
    void syncNotingChanges();
    void write();
    void keepBrokenFileAside() const;
    void createPrivately() const;
    QVariantMap valuesLocked() const;

    mutable std::mutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
    QSet<QString> m_changedOutside;
};
