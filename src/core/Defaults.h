#pragma once

#include <QString>
#include <QVariant>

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

    // Stores the value and writes the file at once.
    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);

    // Writes pending changes and picks up what another process wrote since the last sync.
    void sync();

    QString filePath() const;

private:
    mutable std::mutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
};
