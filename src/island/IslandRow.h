#pragma once

#include "IslandActions.h"

#include <QStyledItemDelegate>

class IslandModel;

// Paints one clip of the island: its number, the icon of the app it came from, a one-line
// preview (an image's thumbnail and grey caption), the terminal pane it came from and, under
// the pointer, the pin and remove buttons (else a small pin for a pinned clip). A click on
// the row pastes the clip; the two buttons pin or remove it. Its tooltip names the keys that
// do the same.
class IslandRow : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int height = 30;

    IslandRow(const IslandModel &model, const IslandActions &actions, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // Where the parts of a row go, in the row's coordinates.
    struct Geometry {
        QRectF number;
        QRectF icon;
        QRectF content; // preview and pane title share it
        QRectF pinButton;
        QRectF removeButton;
    };
    static Geometry geometry(const QRect &row);
    // The tooltip at the position in the row: the button's name, else the row's keys.
    static QString toolTip(const Clip &clip, const Geometry &geometry, QPointF position);

private:
    const IslandModel &m_model;
    const IslandActions &m_actions;
};
