/*
 * Turns app ids into sorted rows for a Qt view. setIds() builds and sorts the new entries in local
 * variables and puts them in place within a model reset, so rowCount() and data() answer from the
 * old rows until then.
 */
#include "IgnoredAppsModel.h"

#include "core/DesktopEntries.h"
#include "core/Log.h"

#include <QCollator>
#include <QHash>
#include <QSet>

#include <algorithm>

IgnoredAppsModel::IgnoredAppsModel(QObject *parent) : QAbstractListModel(parent) {}

void IgnoredAppsModel::setIds(const QStringList &ids)
{
    if (ids == m_ids)
        return;
    m_ids = ids;
    QHash<QString, DesktopEntries::Entry> installed;
    for (const DesktopEntries::Entry &entry : DesktopEntries::all())
        installed.insert(entry.id, entry);

    QList<AppEntry> entries;
    QSet<QString> seen;
    qsizetype unlisted = 0;
    for (const QString &id : ids) {
        if (id.isEmpty() || seen.contains(id))
            continue;
        seen.insert(id);
        // The cap comes before the sort, so the order of the ids decides which are listed. With
        // 10003 distinct ids, the first 10000 get rows and unlisted ends at 3.
        if (entries.size() == maxListed) {
            ++unlisted;
            continue;
        }
        const auto found = installed.constFind(id);
        // An id without a desktop entry still gets a row.
        entries.append(AppEntry::of(id, found == installed.cend() ? std::nullopt : std::optional(*found)));
    }
    if (unlisted > 0)
        Log::write(u"ignored apps: listing " + QString::number(maxListed) + u" of " +
                   QString::number(maxListed + unlisted) + u"; the others stay ignored but are not listed");
    QCollator collator; // the user's locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(), [&](const AppEntry &a, const AppEntry &b) {
        const int order = collator.compare(a.name, b.name);
        // Apps with equal names, ignoring case, are ordered by id, so their order does not depend
        // on that of the input.
        return order != 0 ? order < 0 : a.id < b.id;
    });

    beginResetModel();
    m_entries = std::move(entries);
    m_unlisted = unlisted;
    endResetModel();
}

int IgnoredAppsModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant IgnoredAppsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const AppEntry &entry = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return entry.name;
    case Qt::ToolTipRole:
    case IdRole:
        return entry.id;
    case Qt::DecorationRole:
        return entry.icon();
    default:
        return {};
    }
}
