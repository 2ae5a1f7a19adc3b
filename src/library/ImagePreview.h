#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

// An image scaled to fit the space it is given (never enlarged), top left; for a null image
// its message, if any, in grey. It is never taller than the image at its width, so what
// follows it in a column sits right under it. A side of one or two pixels is drawn
// minimumSide pixels long, or a hairline image would not be seen. The scaled copy is made
// once per size, not on every paint.
class ImagePreview : public QWidget {
    Q_OBJECT
public:
    explicit ImagePreview(QWidget *parent = nullptr);

    static constexpr int minimumSide = 4;

    // Shows the image, or the message where there is none.
    void setImage(const QImage &image, const QString &message = {});
    const QImage &image() const { return m_image; }
    const QString &message() const { return m_message; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QSize shownSize() const;
    int fittingHeight(int width) const;

    QImage m_image;
    QString m_message;
    QPixmap m_scaled;
};
