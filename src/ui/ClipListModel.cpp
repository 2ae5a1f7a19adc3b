#include "ClipListModel.h"

#include "ClipAccessibility.h"
#include "ClipPreview.h"

ClipListModel::ClipListModel(QString blobsDirectory, QObject *parent)
    : QAbstractListModel(parent), m_blobs(std::move(blobsDirectory))
{
}

void ClipListModel::setClips(const QList<Clip> &clips)
{
    beginResetModel();
    m_clips = clips;
    endResetModel();
}

int ClipListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_clips.size());
}

QVariant ClipListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Clip &clip = m_clips.at(index.row());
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
    const Clip &shown = m_clips.at(indexes.first().row());
    if (!m_whole)
        return ClipPreview::dragData(shown, m_blobs).release();
    const std::optional<Clip> whole = m_whole(shown);
    return whole ? ClipPreview::dragData(*whole, m_blobs).release() : nullptr;
}

Qt::DropActions ClipListModel::supportedDragActions() const
{
    return Qt::CopyAction;
}
