#include "ImagePreview.h"

#include <QPainter>

ImagePreview::ImagePreview(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ImagePreview::setImage(const QImage &image)
{
    m_image = image;
    m_scaled = QPixmap();
    setMaximumHeight(fittingHeight(width()));
    updateGeometry();
    update();
}

QSize ImagePreview::sizeHint() const
{
    return m_image.isNull() ? QSize(0, 0) : m_image.size().boundedTo(QSize(400, 300));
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
        return 0;
    return std::min(m_image.height(), int(qint64(width) * m_image.height() / m_image.width()));
}

QSize ImagePreview::shownSize() const
{
    const QSize natural = m_image.size();
    return natural.width() <= width() && natural.height() <= height() ? natural
                                                                       : natural.scaled(size(), Qt::KeepAspectRatio);
}

void ImagePreview::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    const QSize shown = shownSize();
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = (QSizeF(shown) * dpr).toSize();
    if (m_scaled.size() != pixels) {
        m_scaled = QPixmap::fromImage(m_image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_scaled.setDevicePixelRatio(dpr);
    }
    QPainter painter(this);
    painter.drawPixmap(QPointF(0, 0), m_scaled);
}
