/*
 * Holds the clips a list view shows and turns each new list into row changes the view can follow.
 * setClips() matches old and new rows by id: it removes the rows that are gone, then goes down the
 * new list moving, inserting or updating, and resets when too little is shared. data() and
 * mimeData() fetch their clip through the virtual clipAt(), so a subclass overriding it and
 * rowCount() can supply rows that m_clips does not hold.
 */
#include "ClipListModel.h"

#include "ClipAccessibility.h"
#include "ClipPreview.h"

#include <QSet>

ClipListModel::ClipListModel(QString blobsDirectory, QObject *parent)
    : QAbstractListModel(parent), m_blobs(std::move(blobsDirectory))
{
}

void ClipListModel::setClips(const QList<Clip> &clips)
{
    QSet<QString> wanted;
    for (const Clip &clip : clips)
        wanted.insert(clip.id);
    qsizetype kept = 0;
    for (const Clip &clip : std::as_const(m_clips))
        kept += wanted.contains(clip.id) ? 1 : 0;
    // Resets when fewer than half of the old rows stay. Of 10 rows, 4 kept gives 8 < 10 and a
    // reset; 5 kept gives 10 < 10, which is false, so the rows are changed step by step.
    if (m_clips.isEmpty() || kept * 2 < m_clips.size()) {
        beginResetModel();
        m_clips = clips;
        endResetModel();
        return;
    }
    // Rows whose clips are gone, last first, a run at a time.
    for (int row = int(m_clips.size()) - 1; row >= 0;) {
        // Walks up to the nearest row that stays, or to -1. With rows A B C D and B and C gone,
        // the pass from row 2 stops at 0 and removes rows 1 to 2.
        int first = row;
        while (first >= 0 && !wanted.contains(m_clips.at(first).id))
            --first;
        if (first < row) {
            beginRemoveRows({}, first + 1, row);
            m_clips.remove(first + 1, row - first);
            endRemoveRows();
        }
        row = first - 1;
    }
    // Then, from the top, each row gets its clip: already there, moved up from below, or new.
    for (int row = 0; row < clips.size(); ++row) {
        const Clip &clip = clips.at(row);
        if (row < m_clips.size() && m_clips.at(row).id == clip.id) {
            if (!(m_clips.at(row) == clip)) {
                m_clips[row] = clip;
                emit dataChanged(index(row), index(row));
            }
            continue;
        }
        // The rows above are settled, so the search starts below. Going from A B C to C A D B, C
        // moves from 2 to 0, A is in place, D is inserted at 2, and B is then in place at 3.
        int from = -1;
        for (int other = row + 1; other < m_clips.size(); ++other) {
            if (m_clips.at(other).id == clip.id) {
                from = other;
                break;
            }
        }
        if (from >= 0) {
            beginMoveRows({}, from, from, {}, row);
            m_clips.move(from, row);
            endMoveRows();
            if (!(m_clips.at(row) == clip)) {
                m_clips[row] = clip;
                emit dataChanged(index(row), index(row));
            }
        } else {
            beginInsertRows({}, row, row);
            m_clips.insert(row, clip);
            endInsertRows();
        }
    }
}

Clip ClipListModel::clipAt(int row) const
{
    return m_clips.at(row);
}

int ClipListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_clips.size());
}

QVariant ClipListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Clip clip = clipAt(index.row());
    switch (role) {
    case ClipRole:
        return QVariant::fromValue(clip);
    case Qt::DisplayRole:
        return clip.kind == Clip::Kind::image ? ClipPreview::imageCaption(clip) : ClipPreview::line(clip);
    case Qt::AccessibleTextRole:
        return ClipAccessibility::describe(clip, index.row() + 1);
    case Qt::AccessibleDescriptionRole:
        return m_rowKeys;
    default:
        return {};
    }
}

Qt::ItemFlags ClipListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList ClipListModel::mimeTypes() const
{
    return {u"text/plain"_qs, u"image/png"_qs, u"text/uri-list"_qs};
}

QMimeData *ClipListModel::mimeData(const QModelIndexList &indexes) const
{
    // A drag hands over one clip: the row the drag started on.
    if (indexes.isEmpty() || !indexes.first().isValid())
        return nullptr;
    const Clip shown = clipAt(indexes.first().row());
    if (!m_whole)
        return ClipPreview::dragData(shown, m_blobs).release();
    // Without a whole clip the mime data is null, and the view starts no drag.
    const std::optional<Clip> whole = m_whole(shown);
    return whole ? ClipPreview::dragData(*whole, m_blobs).release() : nullptr;
}

Qt::DropActions ClipListModel::supportedDragActions() const
{
    return Qt::CopyAction;
}
