#pragma once

#include "store/Clip.h"

#include <QAbstractListModel>

#include <functional>
#include <optional>

Q_DECLARE_METATYPE(Clip)

// A list of clips for a QListView: one row a clip, dragged out as ClipPreview describes.
// The island feeds it its clips; a list too long to hold (the Library's) overrides
// rowCount() and clipAt() and reads its rows as they are shown.
class ClipListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { ClipRole = Qt::UserRole + 1 };

    explicit ClipListModel(QString blobsDirectory, QObject *parent = nullptr);

    const QList<Clip> &clips() const { return m_clips; }
    // Takes the new rows as the few row changes that lead there (rows removed, moved,
    // inserted, changed), so a view keeps its selection and scroll place and draws only what
    // changed; a list mostly of other clips is taken as a reset.
    void setClips(const QList<Clip> &clips);
    const QString &blobsDirectory() const { return m_blobs; }

    // For clips that are previews: reads the clip a drag hands over whole (none: no drag).
    using WholeClip = std::function<std::optional<Clip>(const Clip &)>;
    void setWholeClip(WholeClip whole) { m_whole = std::move(whole); }

    // What a screen reader adds after a row: the keys that act on it.
    void setRowKeys(QString keys) { m_rowKeys = std::move(keys); }
    // The clip on the row (a valid row of this model).
    virtual Clip clipAt(int row) const;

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
