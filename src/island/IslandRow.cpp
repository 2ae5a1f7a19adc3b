/*
 * Draws the rows of the island's list and turns mouse releases on them into actions. Painting,
 * clicks and tooltips all take their layout from geometry() with the row's rectangle, so a button
 * is hit where it is drawn. No row state is stored: the clip is read from the index at each call,
 * and the selection, query and first row in view come from the model while painting. The model and
 * the actions are held by reference, so both must outlive the delegate.
 */
#include "IslandRow.h"

#include "ui/AppIcons.h"
#include "ui/ClipListModel.h"
#include "ui/ClipPreview.h"
#include "IslandModel.h"
#include "ui/Style.h"
#include "ui/Symbols.h"
#include "ui/Thumbnails.h"
#include "paste/PasteForm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QToolTip>

namespace {

constexpr qreal spacing = 10;
constexpr qreal buttonSize = 18;
// In device-independent pixels; paint() multiplies it by the device pixel ratio when it asks for
// the image.
constexpr QSizeF thumbnailBound{60, 24};

Clip clipAt(const QModelIndex &index)
{
    return index.data(ClipListModel::ClipRole).value<Clip>();
}

// Draws text on one line, cut with "…" to the width; returns the width it took. The word
// starts the query matches are drawn bold in the highlight colour.
qreal drawLine(QPainter *painter, const QRectF &area, const QString &text, const QFont &font, const QColor &color,
               const QString &query = {})
{
    const QFontMetricsF metrics(font);
    // The text is cut before it is searched, so the match positions count within what is drawn; a
    // match lost behind the "…" gets no highlight.
    const QString shown = metrics.elidedText(text, Qt::ElideRight, area.width());
    painter->setFont(font);
    painter->setPen(color);
    const QList<std::pair<qsizetype, qsizetype>> matches = ClipPreview::wordStartMatches(shown, query);
    if (matches.isEmpty()) {
        painter->drawText(area, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shown);
        return std::min(area.width(), metrics.horizontalAdvance(shown));
    }
    QTextCharFormat matched;
    matched.setFontWeight(QFont::Bold);
    matched.setForeground(Style::accent());
    QList<QTextLayout::FormatRange> formats;
    for (const auto &[start, length] : matches)
        formats.append({int(start), int(length), matched});
    // The painter's device is passed on so that the layout measures the font at the resolution it
    // is drawn at.
    QTextLayout layout(shown, font, painter->device());
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // As many columns as there are characters keeps the whole text on this one line. A line width
    // instead could wrap the last word once bold letters make the text wider.
    line.setNumColumns(int(shown.size()));
    layout.endLayout();
    painter->save();
    painter->setClipRect(area); // bold letters are a little wider
    layout.draw(painter, QPointF(area.left(), area.center().y() - line.height() / 2));
    painter->restore();
    // Capped because the drawing is clipped to the area: the caller places the next part after
    // this width.
    return std::min(area.width(), line.naturalTextWidth());
}

} // namespace

IslandRow::IslandRow(const IslandModel &model, const IslandActions &actions, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model), m_actions(actions)
{
}

QString IslandRow::toolTip(const Clip &clip, const Geometry &g, QPointF position)
{
    // The position and the geometry must use the same coordinates. The buttons are tested first
    // since they lie inside the row, whose general text is the fallback.
    if (g.pinButton.contains(position))
        return clip.pinned ? tr("Unpin (Ctrl+P)") : tr("Pin (Ctrl+P)");
    if (g.removeButton.contains(position))
        return tr("Remove from Snipwell (Delete; Ctrl+Z brings it back)");
    // Shift asks for the form the setting does not give.
    const QString otherForm = PasteForm::plainText(true) ? tr("Shift+Return or Shift+click: paste as plain text")
                                                         : tr("Shift+Return or Shift+click: paste with formatting");
    return tr("Click or Return to paste\nCtrl+C copies without pasting\nCtrl+P pins, Ctrl+Q adds to the paste queue\n"
              "Delete removes, Ctrl+Z brings it back\nMenu key or Shift+F10: more") +
           u'\n' + otherForm;
}

IslandRow::Geometry IslandRow::geometry(const QRect &row)
{
    // For a row 600 wide and 30 high at the origin, inner runs from 6 to 594 and from 4 to 26. The
    // number then takes x 6 to 18, the icon 28 to 44, the remove button 576 to 594, the pin button
    // 553 to 571, and the content what is left between them, 54 to 543.
    const QRectF inner = QRectF(row).adjusted(6, 4, -6, -4);
    const qreal midY = inner.center().y();
    Geometry g;
    g.number = QRectF(inner.left(), inner.top(), 12, inner.height());
    g.icon = QRectF(g.number.right() + spacing, midY - 8, 16, 16);
    g.removeButton = QRectF(inner.right() - buttonSize, midY - buttonSize / 2, buttonSize, buttonSize);
    g.pinButton = g.removeButton.translated(-buttonSize - spacing / 2, 0);
    g.content = QRectF(QPointF(g.icon.right() + spacing, inner.top()),
                       QPointF(g.pinButton.left() - spacing, inner.bottom()));
    return g;
}

QSize IslandRow::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The same height for each row: the view relies on it for uniform item sizes and when it
    // multiplies the number of rows by it.
    return {option.rect.width(), height};
}

void IslandRow::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Clip clip = clipAt(index);
    const bool hover = option.state.testFlag(QStyle::State_MouseOver);
    // The model's selection shows only while the keyboard is in use; with the mouse, the hover
    // background marks the row.
    const bool selected = m_model.keyboard() && index.row() == m_model.selection();
    const Geometry g = geometry(option.rect);
    const qreal dpr = painter->device()->devicePixelRatioF();

    // The view hands the same painter to one row after another, so the hints, font and pen set
    // here must be undone by the restore() at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (selected || hover) {
        QPainterPath background;
        background.addRoundedRect(QRectF(option.rect), 7, 7);
        painter->fillPath(background, Style::faded(selected ? 0.18 : 0.11));
    }

    painter->setFont(Style::monospacedCaption());
    painter->setPen(Style::secondary());
    // Numbered within the rows in view: the number is the Ctrl+digit that picks the row.
    painter->drawText(g.number, Qt::AlignCenter, QString::number(index.row() - m_model.firstShown() + 1));

    // Without an icon its place stays empty, so the previews of all rows still start at the same
    // x.
    if (const QIcon icon = AppIcons::icon(clip.sourceBundleID); !icon.isNull())
        icon.paint(painter, g.icon.toRect());

    // The right edge depends on what is drawn there. In a row 600 wide the content ends at 543
    // under the pointer, at 566 for a pinned clip, whose small pin sits in the remove button's
    // place, and at 594 otherwise.
    QRectF content = g.content;
    // While the pointer is away from the buttons' place, the preview may use it.
    if (!hover)
        content.setRight(clip.pinned ? g.removeButton.left() - spacing : g.removeButton.right());
    const QString detail = clip.sourceDetail.value_or(QString());
    const QFont detailFont = Style::smallCaption();
    // The pane's title keeps up to a third of the space; the preview gets the rest.
    const qreal detailWidth =
        detail.isEmpty() ? 0 : std::min(QFontMetricsF(detailFont).horizontalAdvance(detail), content.width() / 3);
    // The detail's width and one gap are taken off before the preview is drawn, so a long preview
    // is cut instead of running into the detail. With 540 of content and a detail 300 wide, the
    // detail gets 180 and the preview 350.
    QRectF preview = content.adjusted(0, 0, detail.isEmpty() ? 0 : -(detailWidth + spacing), 0);

    qreal used = 0;
    if (clip.kind == Clip::Kind::image) {
        // The cast is unchecked: the delegate may only serve a view whose model is the
        // ClipListModel itself, not a proxy around it.
        const QString path = ClipPreview::imagePath(clip, static_cast<const ClipListModel *>(index.model())->blobsDirectory());
        // Asked for in device pixels to stay sharp on dense screens. A null image leaves the
        // caption alone at the left edge; the view repaints its rows when Thumbnails reports one
        // ready.
        const QImage thumbnail =
            path.isEmpty() ? QImage() : Thumbnails::shared().image(path, (thumbnailBound * dpr).toSize());
        if (!thumbnail.isNull()) {
            // Back to device-independent pixels: an image of 120 by 48 at a ratio of 2 is drawn 60
            // by 24.
            const QSizeF shown = QSizeF(thumbnail.size()) / dpr;
            const QRectF target(preview.left(), preview.center().y() - shown.height() / 2, shown.width(), shown.height());
            QPainterPath rounded;
            rounded.addRoundedRect(target, 3, 3);
            painter->save();
            // The clip rounds the image's corners; the inner save() and restore() keep it from
            // cutting off the caption drawn next.
            painter->setClipPath(rounded);
            painter->drawImage(target, thumbnail);
            painter->restore();
            used = shown.width() + 8;
        }
        // Added to the thumbnail's share, since drawLine() returns the caption's width only.
        used += drawLine(painter, preview.adjusted(used, 0, 0, 0), ClipPreview::imageCaption(clip),
                         Style::body(), Style::secondary());
    } else {
        // Outside a search an empty query is passed, and the line is drawn without highlights.
        used = drawLine(painter, preview, ClipPreview::line(clip), Style::body(), Style::foreground(),
                        m_model.isSearching() ? m_model.query() : QString());
    }
    if (!detail.isEmpty()) {
        // The detail follows directly after the text really drawn, not at the right edge, so a
        // short preview has its detail close by.
        const QRectF detailArea(preview.left() + used + spacing, content.top(), detailWidth, content.height());
        drawLine(painter, detailArea, detail, detailFont, Style::secondary());
    }

    if (hover) {
        const QColor buttonColor = Style::faded(0.8);
        const int symbolSize = 12;
        // Centres a symbol in its button's box, which is larger than the symbol: 18 against 12.
        auto drawButton = [&](const QRectF &box, const QString &symbol) {
            const QPixmap pixmap = Symbols::pixmap(symbol, buttonColor, symbolSize, dpr);
            painter->drawPixmap(QPointF(box.center().x() - symbolSize / 2.0, box.center().y() - symbolSize / 2.0), pixmap);
        };
        drawButton(g.pinButton, clip.pinned ? u"pin-slash"_qs : u"pin"_qs);
        drawButton(g.removeButton, u"xmark"_qs);
    } else if (clip.pinned) {
        const int symbolSize = 10;
        const QPixmap pin = Symbols::pixmap(u"pin-fill"_qs, Style::secondary(), symbolSize, dpr);
        painter->drawPixmap(QPointF(g.removeButton.center().x() - symbolSize / 2.0,
                                    g.removeButton.center().y() - symbolSize / 2.0),
                            pin);
    }
    painter->restore();
}

bool IslandRow::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                            const QModelIndex &index)
{
    // A press may start a drag: the click is taken on release.
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // A release outside the row is no click on it, so a press can still be abandoned by moving
    // away.
    if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
        return false;
    const Clip clip = clipAt(index);
    const Geometry g = geometry(option.rect);
    // The buttons go first and ignore Shift. Elsewhere Shift has to be the only modifier, and
    // pasteOtherForm has to be set; in all other cases, Ctrl+Shift included, the click is a normal
    // paste.
    if (g.pinButton.contains(mouse->position()))
        m_actions.togglePin(clip);
    else if (g.removeButton.contains(mouse->position()))
        m_actions.remove(clip);
    else if (mouse->modifiers() == Qt::ShiftModifier && m_actions.pasteOtherForm)
        m_actions.pasteOtherForm(clip);
    else
        m_actions.paste(clip);
    return true;
}

bool IslandRow::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                          const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // The event's own position is in the view's coordinates, like option.rect, and finds the part
    // of the row; the global one places the tooltip.
    QToolTip::showText(event->globalPos(), toolTip(clipAt(index), geometry(option.rect), event->pos()), view);
    return true;
}
