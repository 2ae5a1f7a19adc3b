#pragma once

#include <QLayout>
#include <QList>

// Lays its items out left to right in the order they were added and starts a new line
// below when the next item would pass the right edge, so a row of buttons stays whole in a
// narrow column. Items keep their own width (never squeezed below their size hint); a line
// is as tall as its tallest item. Hidden widgets take no room. One item may be marked as
// trailing: it stands at the right end of the last line, as after a stretch.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget *parent = nullptr, int horizontalSpacing = 8, int verticalSpacing = 8);
    ~FlowLayout() override;

    // The layout takes ownership of item.
    void addItem(QLayoutItem *item) override;
    // Adds widget as the trailing item: it is laid out last, at the right of the last line.
    void addTrailingWidget(QWidget *widget);

    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;
    void invalidate() override;

    // How many lines the visible items take at the layout's current width.
    int lineCount() const { return m_lines; }

private:
    // Places the items inside rect (or only measures when apply is false); returns the
    // height used and the number of lines.
    int arrange(const QRect &rect, bool apply, int *lines) const;

    QList<QLayoutItem *> m_items;
    QLayoutItem *m_trailing = nullptr; // also in m_items, always last
    int m_horizontal;
    int m_vertical;
    int m_lines = 0;
    mutable int m_cachedWidth = -1;
    mutable int m_cachedHeight = 0;
};
