#pragma once

#include "IslandShape.h"

#include <QVariantAnimation>
#include <QWidget>

// The island's window: an always-on-top panel outside the window manager's care that never
// becomes the active window, so the app the user works in keeps the focus. It keeps the open
// size for its whole life and draws the island's outline in the desktop's window colour, at
// the closed or the open size (animated between them; the open height follows the content);
// its mask follows the outline, so only the drawn island takes the pointer. With a
// compositor the window is translucent and the closed island is nearly invisible; without
// one the mask alone gives the shape.
class IslandPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int openMs = 180;
    static constexpr int closeMs = 150;
    // The closed island on a screen without a notch: invisible, yet it catches the pointer.
    static constexpr qreal closedOpacity = 0.004;

    // The space under the content in the open island.
    static constexpr int bottomInset = 14;

    // content fills the open island less its insets: 30 left and right, 14 at the bottom.
    IslandPanel(QWidget *content, bool translucent);

    void setClosedSize(QSize size);
    // How high the open island is drawn (at most the window's height); it follows the content.
    void setOpenHeight(int height);
    // Whether the closed island is drawn opaque (below a notch) or nearly invisible.
    void setOpaqueWhenClosed(bool opaque);

    bool isExpanded() const { return m_expanded; }
    // Grows to the open island (showing the content) or shrinks to the closed one.
    void setExpanded(bool expanded, bool animated = true);

    // The outline's rectangle now, in the panel's coordinates.
    QRectF islandRect() const;

signals:
    void pointerEntered();
    void pointerLeft();
    // The open or close animation ended.
    void settled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void applyProgress();
    IslandShape shape() const;

    QWidget *m_content;
    QSize m_closedSize{200, 24};
    int m_openHeight;
    bool m_opaqueWhenClosed = false;
    bool m_expanded = false;
    qreal m_progress = 0; // 0 closed, 1 open
    qreal m_from = 0;
    QVariantAnimation m_animation;
};
