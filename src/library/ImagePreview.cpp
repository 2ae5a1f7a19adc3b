/*
 * Paints an image shrunk to the widget, or a message in its place. setImage() and resizeEvent()
 * cap the widget's height through fittingHeight(), while paintEvent() takes its size from
 * shownSize() and keeps the scaled pixmap for later paints.
 */
#include "ImagePreview.h"

#include <QPainter>

ImagePreview::ImagePreview(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ImagePreview::setImage(const QImage &image, const QString &message)
{
    m_image = image;
    m_message = image.isNull() ? message : QString();
    // The check in paintEvent() compares sizes only, so a new image shown at the same size would
    // otherwise keep the old pixels.
    m_scaled = QPixmap();
    setMaximumHeight(fittingHeight(width()));
    updateGeometry();
    update();
}

QSize ImagePreview::sizeHint() const
{
    if (m_image.isNull())
        return m_message.isEmpty() ? QSize(0, 0) : QSize(fontMetrics().horizontalAdvance(m_message), 3 * fontMetrics().height());
    return m_image.size().expandedTo(QSize(minimumSide, minimumSide)).boundedTo(QSize(400, 300));
}

void ImagePreview::resizeEvent(QResizeEvent *event)
{
    // Depends on the width only, so the layout settles after one more pass.
    setMaximumHeight(fittingHeight(width()));
    QWidget::resizeEvent(event);
}

int ImagePreview::fittingHeight(int width) const
{
    if (m_image.isNull() || m_image.width() == 0)
        return m_message.isEmpty() ? 0 : 3 * fontMetrics().height();
    // An 800 by 600 image at width 400 gives 300; a 100 by 50 one stays at 50 rather than growing
    // to 200. The product is taken in 64 bits so large images don't overflow int.
    const int fitting = std::min(m_image.height(), int(qint64(width) * m_image.height() / m_image.width()));
    return std::max(fitting, minimumSide);
}

QSize ImagePreview::shownSize() const
{
    const QSize natural = m_image.size();
    const QSize fitted = natural.width() <= width() && natural.height() <= height()
                             ? natural
                             : natural.scaled(size(), Qt::KeepAspectRatio);
    return fitted.expandedTo(QSize(minimumSide, minimumSide));
}

void ImagePreview::paintEvent(QPaintEvent *)
{
    if (m_image.isNull()) {
        if (!m_message.isEmpty()) {
            QPainter painter(this);
            painter.setPen(palette().color(QPalette::PlaceholderText));
            painter.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_message);
        }
        return;
    }
    const QSize shown = shownSize();
    const qreal dpr = devicePixelRatioF();
    // The pixmap is made in device pixels: 200 by 100 at a ratio of 2 becomes 400 by 200, and
    // setting the ratio on it draws it at 200 by 100 again.
    const QSize pixels = (QSizeF(shown) * dpr).toSize();
    if (m_scaled.size() != pixels) {
        // Stretching a hairline to minimumSide must not blur it away.
        const Qt::TransformationMode mode =
            std::min(m_image.width(), m_image.height()) < minimumSide ? Qt::FastTransformation : Qt::SmoothTransformation;
        m_scaled = QPixmap::fromImage(m_image.scaled(pixels, Qt::IgnoreAspectRatio, mode));
        m_scaled.setDevicePixelRatio(dpr);
    }
    QPainter painter(this);
    painter.drawPixmap(QPointF(0, 0), m_scaled);
}
