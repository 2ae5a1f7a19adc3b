/*
 * Draws test pictures in memory: text at a fixed line pitch and, when a payload is given, a QR
 * code under it, handed back as encoded PNG bytes.
 */
#include "DrawnImages.h"

#include <QBuffer>
#include <QPainter>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray drawnImage(const QStringList &lines, const std::optional<QString> &qrPayload)
{
    // Baselines fall at 70, 140 and 210, so three lines fit; a fourth, at 280, would run into the
    // code, which fills 240 pixels from y 260 and leaves 20 below.
    QImage image(900, qrPayload ? 520 : 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(u"DejaVu Sans"_qs);
    font.setPixelSize(34);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(40, 70 + int(i) * 70, lines[i]);
    if (qrPayload) {
        const ZXing::BitMatrix matrix =
            ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(2).encode(qrPayload->toStdString(), 240, 240);
        for (int y = 0; y < matrix.height(); ++y) {
            for (int x = 0; x < matrix.width(); ++x) {
                if (matrix.get(x, y))
                    painter.fillRect(40 + x, 260 + y, 1, 1, Qt::black);
            }
        }
    }
    painter.end();
    return png(image);
}
