#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

// An image scaled to fit the space it is given (never enlarged), top left; nothing for a
// null image. The scaled copy is made once per size, not on every paint.
class ImagePreview : public QWidget {
    Q_OBJECT
public:
    explicit ImagePreview(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    const QImage &image() const { return m_image; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return !m_image.isNull(); }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize shownSize() const;

    QImage m_image;
    QPixmap m_scaled;
};
