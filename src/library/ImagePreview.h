#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

// An image scaled to fit the space it is given (never enlarged), top left; nothing for a
// null image. It is never taller than the image at its width, so what follows it in a column
// sits right under it. The scaled copy is made once per size, not on every paint.
class ImagePreview : public QWidget {
    Q_OBJECT
public:
    explicit ImagePreview(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    const QImage &image() const { return m_image; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QSize shownSize() const;
    int fittingHeight(int width) const;

    QImage m_image;
    QPixmap m_scaled;
};
