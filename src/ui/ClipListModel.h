#pragma once

#include "store/Clip.h"

#include <QAbstractListModel>

#include <functional>
#include <optional>

Q_DECLARE_METATYPE(Clip)

// A list of clips for a QListView: one row a clip, dragged out as ClipPreview describes.
// The island and the Library feed it their clips.
class ClipListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { ClipRole = Qt::UserRole + 1 };

    explicit ClipListModel(QString blobsDirectory, QObject *parent = nullptr);

    const QList<Clip> &clips() const { return m_clips; }
    void setClips(const QList<Clip> &clips);
    const QString &blobsDirectory() const { return m_blobs; }

    // For clips that are previews: reads the clip a drag hands over whole (none: no drag).
    using WholeClip = std::function<std::optional<Clip>(const Clip &)>;
    void setWholeClip(WholeClip whole) { m_whole = std::move(whole); }

    // What a screen reader adds after a row: the keys that act on it.
    void setRowKeys(QString keys) { m_rowKeys = std::move(keys); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;

private:
    QList<Clip> m_clips;
    QString m_blobs;
    WholeClip m_whole;
    QString m_rowKeys;
};
