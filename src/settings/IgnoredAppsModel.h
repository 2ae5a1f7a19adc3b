#pragma once

#include "SettingsModel.h"

#include <QAbstractListModel>
#include <QStringList>

// The ignored apps as the Privacy tab lists them: a row an app id, named after its desktop
// entry (all entries read in one scan of their folders per new list), sorted by name, empty
// ids and duplicates left out. At most maxListed rows, so that a list grown by an outside
// edit cannot freeze the window: the other ids stay in the preferences, unlisted, and a log
// line says so. Icons are looked up only for rows that are drawn. Main thread only.
class IgnoredAppsModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int maxListed = 10000;
    enum Role { IdRole = Qt::UserRole + 1 };

    explicit IgnoredAppsModel(QObject *parent = nullptr);

    // Lists these ids (as the preferences hold them); the same ids again change nothing.
    void setIds(const QStringList &ids);
    const QList<AppEntry> &entries() const { return m_entries; }
    // How many distinct ids were left out of the list.
    qsizetype unlisted() const { return m_unlisted; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QStringList m_ids;
    QList<AppEntry> m_entries;
    qsizetype m_unlisted = 0;
};
