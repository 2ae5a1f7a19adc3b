/*
 * Draws each row straight from the Clip that the model hands out under ClipRole and keeps no state
 * between rows. sizeHint reserves two title lines and a caption line whatever the clip holds, and
 * paint centres what the clip really needs inside that height. title and details choose the words,
 * titleLines breaks the title to the column's width, and paint lays down the background, then the
 * picture or icon, the text and the pin. sizeHint and paint rely on the same fonts and insets, so
 * a change to one's measures has to be carried over to the other.
 */
#include "LibraryRow.h"

#include "FileIcons.h"
#include "RelativeTime.h"
#include "ui/AppIcons.h"
#include "ui/ClipListModel.h"
#include "ui/ClipPreview.h"
#include "ui/Style.h"
#include "ui/Symbols.h"
#include "ui/Thumbnails.h"
#include "paste/KeyCombo.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace {

// Logical pixels. sizeHint counts inset twice, so it has to stay the margin that paint takes off
// above and below.
constexpr qreal inset = 2;
constexpr qreal side = 8;
constexpr qreal spacing = 10;
constexpr qreal detailSpacing = 6;
constexpr qreal lineSpacing = 2;
constexpr int pinSize = 10;
// A title shows at most two lines: a longer text is never laid out whole.
constexpr qsizetype titleCharacters = 400;

QColor secondary(const QStyleOptionViewItem &option)
{
    // The highlight lies behind a selected row, so the placeholder grey gives way to the colour
    // the palette pairs with it.
    if (option.state.testFlag(QStyle::State_Selected))
        return option.palette.color(QPalette::HighlightedText);
    return option.palette.color(QPalette::PlaceholderText);
}

// The title's lines for the width: the first as the text breaks there (at a line break or
// the last word that fits), the second with the rest on one line, cut with "…".
QStringList titleLines(const QString &text, const QFont &font, qreal width)
{
    QString shown = text;
    // QTextLayout starts a new line at U+2028, not at a newline character. For "one", "two" and
    // "three" on separate lines, the first line covers 4 characters, separator included, and the
    // rest becomes "two three".
    shown.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(shown, font);
    // A word wider than the row (a long address) is broken too, not drawn past its end.
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    // Setting the width is what breaks the line, so it comes before textLength is read. No second
    // line is created: the rest is handled as a plain string.
    if (first.isValid())
        first.setLineWidth(width);
    layout.endLayout();
    const qsizetype firstLength = first.isValid() ? first.textLength() : shown.size();
    QStringList lines{shown.left(firstLength).remove(QChar::LineSeparator).trimmed()};
    QString rest = shown.mid(firstLength).replace(QChar::LineSeparator, u' ').simplified();
    // An empty text still gives one empty line, so paint can count on one or two.
    if (!rest.isEmpty())
        lines.append(QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width));
    return lines;
}

qreal titleHeight(const QFont &font)
{
    // Two lines even for a one-line title: this keeps the row heights equal, as the view's
    // setUniformItemSizes expects.
    return 2 * QFontMetricsF(font).height();
}

} // namespace

QString LibraryRow::title(const Clip &clip)
{
    if (clip.title && !clip.title->isEmpty())
        return *clip.title;
    switch (clip.kind) {
    case Clip::Kind::text: {
        const QString text = clip.text.value_or(QString());
        qsizetype start = 0;
        // Leading blanks are skipped before the cut, so they don't use up the 400 characters. A
        // text of nothing but blanks ends as an empty string.
        while (start < text.size() && text.at(start).isSpace())
            ++start;
        return text.mid(start, titleCharacters).trimmed();
    }
    case Clip::Kind::image:
        return ClipPreview::imageCaption(clip);
    case Clip::Kind::files:
        return ClipPreview::line(clip);
    }
    return {};
}

QStringList LibraryRow::details(const Clip &clip, const QDateTime &now)
{
    QStringList items;
    if (const std::optional<QString> source = clip.sourceLabel(); source && !source->isEmpty())
        items.append(*source);
    if (clip.project && !clip.project->isEmpty())
        items.append(*clip.project);
    items.append(RelativeTime::since(clip.lastUsedAt, now));
    if (clip.shortcut) {
        // A stored shortcut that fromStorage can't turn into a combination is left out.
        if (const std::optional<KeyCombo> combo = KeyCombo::fromStorage(*clip.shortcut))
            items.append(combo->display());
    }
    return items;
}

QSize LibraryRow::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const qreal column = titleHeight(option.font) + lineSpacing + QFontMetricsF(Style::caption()).height();
    // With a title font 17 high and a caption font 14 high, the column is 34 + 2 + 14 = 50 and the
    // row 50 + 4 + 6 = 60. With very small fonts the box's 34 decides, giving 44. Rounding up
    // keeps a fractional height from cutting the text.
    return {option.rect.width(), int(std::ceil(std::max<qreal>(box, column) + 2 * inset + 6))};
}

void LibraryRow::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // initStyleOption took text and icon from the model; this method draws its own, so the style
    // is left with just the row's panel.
    background.text.clear();
    background.icon = {};
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, painter, widget);

    const Clip clip = index.data(ClipListModel::ClipRole).value<Clip>();
    const qreal dpr = painter->device()->devicePixelRatioF();
    const QRectF inner = QRectF(option.rect).adjusted(side, inset, -side, -inset);
    const QRectF boxRect(inner.left(), inner.center().y() - box / 2.0, box, box);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);

    bool drewThumbnail = false;
    if (clip.kind == Clip::Kind::image) {
        // The cast needs the view to sit directly on a ClipListModel: with a proxy model between
        // them it would be invalid.
        const QString path = ClipPreview::imagePath(clip, static_cast<const ClipListModel *>(index.model())->blobsDirectory());
        // Scaled to fit the box whole (letterboxed), so a wide screenshot is not cut to its middle.
        const QSize bound = QSize(box, box) * dpr;
        // The bound is in device pixels: at a ratio of 2 the box asks for 68 by 68. A 68 by 38
        // thumbnail then divides back to 34 by 19, centred in the box. A null image falls through
        // to the icon below.
        const QImage thumbnail = path.isEmpty() ? QImage() : Thumbnails::shared().image(path, bound);
        if (!thumbnail.isNull()) {
            const QSizeF size = QSizeF(thumbnail.size()) / dpr;
            const QRectF target(boxRect.center().x() - size.width() / 2, boxRect.center().y() - size.height() / 2,
                                size.width(), size.height());
            QPainterPath rounded;
            rounded.addRoundedRect(boxRect, 5, 5);
            // The inner save and restore confine the rounded clip to the picture; without them the
            // text and pin would be clipped to the box too.
            painter->save();
            painter->setClipPath(rounded);
            painter->drawImage(target, thumbnail);
            painter->restore();
            drewThumbnail = true;
        }
    }
    if (!drewThumbnail) {
        // Files show what they are; other clips where they came from.
        const QStringList paths = clip.filePaths();
        const QIcon icon = paths.isEmpty() ? AppIcons::icon(clip.sourceBundleID) : FileIcons::forPath(paths.first());
        if (!icon.isNull())
            icon.paint(painter, QRectF(boxRect.center() - QPointF(13, 13), QSizeF(26, 26)).toRect());
    }

    // In a row 300 wide the box spans 8 to 42 and the column 52 to 292, so 240. A pin takes 10 +
    // 10 off the right, leaving 220 for title and caption alike.
    QRectF column(boxRect.right() + spacing, inner.top(), inner.right() - boxRect.right() - spacing, inner.height());
    if (clip.pinned)
        column.setRight(inner.right() - pinSize - spacing);
    const QFont titleFont = option.font;
    const QFont captionFont = Style::caption();
    const qreal captionHeight = QFontMetricsF(captionFont).height();
    const QStringList lines = titleLines(title(clip), titleFont, column.width());
    const qreal lineHeight = QFontMetricsF(titleFont).height();
    const qreal titleBlock = lineHeight * lines.size();
    // The title's lines and the grey line are centred together.
    const qreal top = column.center().y() - (titleBlock + lineSpacing + captionHeight) / 2;
    painter->setFont(titleFont);
    painter->setPen(option.state.testFlag(QStyle::State_Selected) ? option.palette.color(QPalette::HighlightedText)
                                                                   : option.palette.color(QPalette::Text));
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter->drawText(QRectF(column.left(), top + i * lineHeight, column.width(), lineHeight),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, lines.at(i));

    painter->setFont(captionFont);
    painter->setPen(secondary(option));
    const QFontMetricsF captionMetrics(captionFont);
    qreal x = column.left();
    const qreal captionTop = top + titleBlock + lineSpacing;
    // The time is read at each paint, so a plain repaint, such as LibraryView's once a minute,
    // brings the ages up to date.
    for (const QString &item : details(clip, QDateTime::currentDateTimeUtc())) {
        const qreal room = column.right() - x;
        // Each item gets what the earlier ones left: of 220, an item 80 wide leaves 220 - 80 - 6 =
        // 134. Once no more than an average character fits, the remaining items are dropped.
        if (room <= captionMetrics.averageCharWidth())
            break;
        const QString shown = captionMetrics.elidedText(item, Qt::ElideRight, room);
        painter->drawText(QRectF(x, captionTop, room, captionHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          shown);
        x += captionMetrics.horizontalAdvance(shown) + detailSpacing;
    }

    if (clip.pinned) {
        const QPixmap pin = Symbols::pixmap(u"pin-fill"_qs, secondary(option), pinSize, dpr);
        painter->drawPixmap(QPointF(inner.right() - pinSize, inner.center().y() - pinSize / 2.0), pin);
    }
    // Undoes the font, pen and render hints, as the view uses the same painter for its other rows.
    painter->restore();
}
