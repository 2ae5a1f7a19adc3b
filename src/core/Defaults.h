#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <mutex>
#include <optional>

// The per-user key-value store both processes share: one flat JSON object in a file, one
// member per preference key, so a boolean stays a boolean and a list stays a list. Other
// programs (and users) may edit the file, or put anything at its path: it is read only when
// it is a regular file of at most maxFileBytes, opening never blocks and a link is never
// followed, so no call waits on the file for long. Thread-safe.
class Defaults {
public:
    // A larger file is not read: it is kept aside, like one that does not parse, before the
    // next write.
    static constexpr qsizetype maxFileBytes = 1024 * 1024;

    explicit Defaults(const QString &filePath);
    Defaults(const Defaults &) = delete;
    Defaults &operator=(const Defaults &) = delete;

    // The store at Paths::preferencesFile(), made on first use.
    static Defaults &shared();

    // The stored value, or an invalid QVariant when the key is absent. Numbers come back as
    // integers or doubles, lists as QVariantList, as the JSON holds them.
    QVariant value(const QString &key) const;

    // Every key and its value, as value() reads them.
    QVariantMap values() const;

    // Stores the value and writes the file at once, on top of what the file holds then (read
    // again under the lock both processes take), so keys another process wrote are kept. A
    // file that cannot be read whole (does not parse, too large, not a regular file) is first
    // kept aside as "<file>.broken-<UTC time>" (logged), never written over, and the new file
    // holds the values last read whole. False when the file could not be written: the change
    // is kept in memory and written with the next write or sync.
    bool setValue(const QString &key, const QVariant &value);
    bool remove(const QString &key);
    // Forgets a change to the key that could not be written yet: reads give what the file
    // holds again, and the next write leaves the key as it is there.
    void discard(const QString &key);

    // Read-modify-write of one key: change gets the key's value in the file as it is now
    // (an invalid QVariant when absent), so what another process wrote meanwhile is not dropped.
    bool update(const QString &key, const std::function<QVariant(const QVariant &)> &change);

    // Writes pending changes and picks up what another process wrote since the last sync. A
    // file that cannot be read whole leaves the values as last read.
    void sync();

    // The keys whose values another process changed (added, removed) as seen by the syncs
    // since the last call, sorted; this process's own writes are not among them.
    QStringList takeChangesFromOutside();

    QString filePath() const { return m_path; }

private:
    // The file's members; none when it cannot be read whole. A missing file has no members.
    std::optional<QVariantMap> readFile() const;
    // Under m_mutex: takes in the file and writes the pending changes on top of it.
    bool syncLocked();
    bool writeFile(const QVariantMap &values) const;
    void keepFileAside() const;
    void noteChangesFromOutside(const QVariantMap &fromFile);

    const QString m_path;
    mutable std::mutex m_mutex;
    QVariantMap m_fromFile;                          // the file's members as last read whole or written
    QMap<QString, std::optional<QVariant>> m_pending; // changes not yet written; none removes the key
    QSet<QString> m_changedOutside;
};
