#pragma once

#include <QStyledItemDelegate>

struct Clip;

// Paints one clip of the Library's list: a 34-pixel box with the image's thumbnail (else the
// source app's icon), a title of at most two lines, a grey line with where the clip came
// from, its project, how long ago it was used and its own shortcut, and a small pin for a
// pinned clip. All rows are one height, so a list of 1,000 lays out at once. Thumbnails come
// from the shared cache, decoded off the main thread; the list repaints when they are ready.
class LibraryRow : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int box = 34;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The row's title: the clip's title, else a text's start (trimmed at both ends, line
    // breaks kept), an image's caption, or the files' names.
    static QString title(const Clip &clip);
    // The grey line's items, in order; empty ones left out.
    static QStringList details(const Clip &clip, const QDateTime &now);
};
