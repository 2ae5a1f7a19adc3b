/*
 * Draws the island inside a window of fixed size and animates it with a single number, m_progress.
 * setExpanded() sets the target and starts the animation, whose ticks move the progress and call
 * applyProgress(). From the progress come the rectangle, the corner shape, the mask and the
 * painted outline, so they change together. Anything else that alters the outline, such as a new
 * closed size or open height, has to go through applyProgress() too, or the mask would lag behind
 * the drawing.
 */
#include "IslandPanel.h"

#include "IslandPlacement.h"
#include "ui/Style.h"

#include <QEasingCurve>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int sideInset = 30;

} // namespace

IslandPanel::IslandPanel(QWidget *content, bool translucent)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint),
      m_content(content), m_openHeight(IslandPlacement::openSize.height())
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground, translucent);
    setAttribute(Qt::WA_NoSystemBackground, translucent);
    setWindowTitle(u"Snipwell"_qs);
    setFixedSize(IslandPlacement::openSize);
    m_content->setParent(this);
    m_content->hide();

    m_animation.setStartValue(0.0);
    m_animation.setEndValue(1.0);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const qreal t = value.toReal();
        // Both directions start at m_from: halfway through opening from 0.4 the progress is 0.7,
        // halfway through closing from 0.6 it is 0.3.
        m_progress = m_expanded ? m_from + (1 - m_from) * t : m_from * (1 - t);
        applyProgress();
    });
    connect(&m_animation, &QVariantAnimation::finished, this, &IslandPanel::settled);
    applyProgress();
}

void IslandPanel::setClosedSize(QSize size)
{
    m_closedSize = size;
    applyProgress();
}

void IslandPanel::setOpenHeight(int height)
{
    // The closed height must not exceed the window's height, since std::clamp needs ordered
    // bounds.
    height = std::clamp(height, m_closedSize.height(), IslandPlacement::openSize.height());
    if (height == m_openHeight)
        return;
    m_openHeight = height;
    applyProgress();
}

void IslandPanel::setOpaqueWhenClosed(bool opaque)
{
    m_opaqueWhenClosed = opaque;
    update();
}

void IslandPanel::setExpanded(bool expanded, bool animated)
{
    // A call for the same state still goes on while the animation runs, so an unanimated one can
    // finish it at once.
    if (expanded == m_expanded && m_animation.state() != QAbstractAnimation::Running)
        return;
    m_expanded = expanded;
    m_content->setVisible(expanded);
    m_animation.stop();
    // Starting from the present progress lets an island turned round halfway go on without a jump.
    m_from = m_progress;
    if (!animated) {
        m_progress = expanded ? 1 : 0;
        applyProgress();
        emit settled();
        return;
    }
    m_animation.setDuration(expanded ? openMs : closeMs);
    m_animation.setEasingCurve(expanded ? QEasingCurve::OutCubic : QEasingCurve::InOutCubic);
    m_animation.start();
}

QRectF IslandPanel::islandRect() const
{
    const QSizeF closed(m_closedSize);
    const QSizeF open(IslandPlacement::openSize.width(), m_openHeight);
    // With heights of 24 closed and 224 open, a progress of 0.5 draws 124.
    const QSizeF size = closed + (open - closed) * m_progress;
    return {(width() - size.width()) / 2, 0, size.width(), size.height()};
}

IslandShape IslandPanel::shape() const
{
    // The radii spring a little past the open shape on the way out, as a spring would.
    static const QEasingCurve spring = [] {
        QEasingCurve curve(QEasingCurve::OutBack);
        curve.setOvershoot(0.9);
        return curve;
    }();
    // Only the shape overshoots; islandRect() uses the plain progress, so the island does not
    // outgrow its open size.
    const qreal t = m_expanded ? spring.valueForProgress(m_progress) : m_progress;
    return IslandShape::between(IslandShape::closed(), IslandShape::open(), t);
}

void IslandPanel::applyProgress()
{
    const QPainterPath outline = shape().path(islandRect());
    // The mask clips the painting as well as the pointer, so it is set anew for each step.
    setMask(QRegion(outline.toFillPolygon().toPolygon(), Qt::WindingFill));
    update();
}

void IslandPanel::resizeEvent(QResizeEvent *)
{
    // Laid out for the full window, not the drawn height, so the content does not reflow while the
    // island grows.
    m_content->setGeometry(sideInset, 0, width() - 2 * sideInset, height() - bottomInset);
    applyProgress();
}

void IslandPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (testAttribute(Qt::WA_TranslucentBackground)) {
        // Source mode overwrites the pixels; painting transparent over them in the normal mode
        // would change nothing.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    // A closing island stays opaque until its progress reaches 0.
    const bool opaque = m_expanded || m_progress > 0 || m_opaqueWhenClosed;
    painter.setOpacity(opaque ? 1.0 : closedOpacity);
    painter.fillPath(shape().path(islandRect()), Style::background());
}

void IslandPanel::enterEvent(QEnterEvent *)
{
    emit pointerEntered();
}

void IslandPanel::leaveEvent(QEvent *)
{
    emit pointerLeft();
}
