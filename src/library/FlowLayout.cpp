/*
 * Wraps items into lines as wide as the space allows. arrange() does all the line breaking:
 * heightForWidth() runs it to measure only, so a parent layout learns the height for a width, and
 * setGeometry() runs it again to move the items and record the line count. Adding or taking an
 * item goes through invalidate(), which drops the one cached height so the next question measures
 * again.
 */
#include "FlowLayout.h"

#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(QWidget *parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), m_horizontal(horizontalSpacing), m_vertical(verticalSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // takeAt() hands over ownership, so the items are deleted here; deleting a widget item leaves
    // its widget alone, which belongs to its parent widget.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    // The trailing item stays last whatever is added after it.
    if (m_trailing)
        m_items.insert(m_items.size() - 1, item);
    else
        m_items.append(item);
    invalidate();
}

void FlowLayout::addTrailingWidget(QWidget *widget)
{
    // Gives the widget the parent widget this layout manages, as QLayout::addWidget() would. A
    // second call leaves the earlier trailing item in place as an ordinary one before the new.
    addChildWidget(widget);
    m_trailing = new QWidgetItem(widget);
    m_items.append(m_trailing);
    invalidate();
}

int FlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    if (item == m_trailing)
        m_trailing = nullptr;
    invalidate();
    return item;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    // One width is remembered, since a layout pass tends to ask for the same one repeatedly.
    if (width != m_cachedWidth) {
        m_cachedWidth = width;
        m_cachedHeight = arrange(QRect(0, 0, width, 0), false, nullptr);
    }
    return m_cachedHeight;
}

QSize FlowLayout::minimumSize() const
{
    // As narrow as the widest item, with one item a line.
    QSize size;
    // The height is just that of the tallest item; the room for wrapped lines is asked for through
    // heightForWidth().
    for (const QLayoutItem *item : m_items) {
        if (!item->isEmpty())
            size = size.expandedTo(item->sizeHint().expandedTo(item->minimumSize()));
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // Everything on one line.
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // Spacing goes between items only: widths 50, 30 and 20 with a spacing of 8 give 116.
        width += (width > 0 ? m_horizontal : 0) + hint.width();
        height = std::max(height, hint.height());
    }
    const QMargins margins = contentsMargins();
    return QSize(width + margins.left() + margins.right(), height + margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true, &m_lines);
}

void FlowLayout::invalidate()
{
    m_cachedWidth = -1;
    QLayout::invalidate();
}

int FlowLayout::arrange(const QRect &rect, bool apply, int *lines) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const bool rightToLeft = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    int x = 0;
    int y = 0;
    int lineHeight = 0;
    int lineCount = 0;
    bool lineOpen = false;
    // Rows are collected a line at a time so each item is centred on its line's height.
    QList<std::pair<QLayoutItem *, QRect>> line;
    // Must run before lineHeight is reset, because centring needs the final height of the line
    // being closed.
    auto finishLine = [&] {
        for (const auto &[item, place] : line) {
            QRect centred = place.translated(0, (lineHeight - place.height()) / 2);
            // Mirrors the place within the area. QRect::right() is left + width - 1, so in an area
            // from 0 to 99 an item at 0 to 29 moves to 70 to 99.
            if (rightToLeft)
                centred.moveLeft(area.right() - centred.right() + area.left());
            if (apply)
                item->setGeometry(centred);
        }
        line.clear();
    };
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint().expandedTo(item->minimumSize()).boundedTo(item->maximumSize());
        // With 120 to fill and a spacing of 8, widths 60 and 50 share a line (118), and a third of
        // 40 would reach 166 and wraps. The lineOpen test lets an item wider than the area keep a
        // line to itself instead of leaving an empty one above it.
        if (lineOpen && x + m_horizontal + size.width() > area.width()) {
            finishLine();
            y += lineHeight + m_vertical;
            x = 0;
            lineHeight = 0;
            lineOpen = false;
        }
        int left = lineOpen ? x + m_horizontal : 0;
        if (!lineOpen)
            ++lineCount;
        lineOpen = true;
        // The trailing item goes to the right end of whatever line it lands on.
        if (item == m_trailing)
            left = std::max(left, area.width() - size.width());
        line.append({item, QRect(area.left() + left, area.top() + y, size.width(), size.height())});
        x = left + size.width();
        lineHeight = std::max(lineHeight, size.height());
    }
    // The loop closes a line only when another follows, so the last one is still waiting here.
    finishLine();
    if (lines)
        *lines = lineCount;
    const QMargins margins = contentsMargins();
    // With no visible items the height is 0, margins included.
    return lineCount == 0 ? 0 : y + lineHeight + margins.top() + margins.bottom();
}
