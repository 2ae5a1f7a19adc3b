/*
 * Draws a symbol from its SVG resource, tints it and keeps the result for the life of the program.
 * The key holds everything that affects the pixels: name, colour with alpha, size and pixel ratio.
 * An unknown name is not kept.
 */
#include "Symbols.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace Symbols {

QPixmap pixmap(const QString &name, const QColor &color, int size, qreal devicePixelRatio)
{
    static QHash<QString, QPixmap> drawn;
    const QString key = name + u'|' + color.name(QColor::HexArgb) + u'|' + QString::number(size) + u'|' +
                        QString::number(devicePixelRatio);
    if (const auto found = drawn.constFind(key); found != drawn.cend())
        return *found;

    QSvgRenderer renderer(u":/symbols/" + name + u".svg");
    if (!renderer.isValid())
        return {};
    // Size 16 at a ratio of 1.5 gives 24 pixels. The ratio is set on the pixmap only after
    // painting, so the painter works in these raw pixels.
    const int pixels = qRound(size * devicePixelRatio);
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        // The files are drawn in black; the colour replaces it where they drew.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), color);
    }
    pixmap.setDevicePixelRatio(devicePixelRatio);
    drawn.insert(key, pixmap);
    return pixmap;
}

} // namespace Symbols
