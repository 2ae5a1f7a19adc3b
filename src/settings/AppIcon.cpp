/*
 * Draws the application icon and the tray symbol as pixmaps at fixed sizes and packs each set into
 * a QIcon. The first is rendered from an SVG resource; the second is stamped from a symbol, in the
 * outline colour first and the ink last.
 */
#include "AppIcon.h"

#include "ui/Symbols.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {

constexpr int traySizes[] = {16, 22, 24, 32, 48, 64};

// The symbol in ink over the same shape in the outline colour, widened by a pixel (or two
// at the larger sizes) all round.
QPixmap outlined(const QString &symbol, const QColor &ink, const QColor &outline, int size)
{
    // The symbol is drawn smaller to leave room for the edge: size 22 gives an edge of 1 and an
    // inner size of 20, size 32 gives 2 and 28.
    const int width = size >= 32 ? 2 : 1;
    const int inner = size - 2 * width;
    const QPixmap shape = Symbols::pixmap(symbol, outline, inner, 1.0);
    QPixmap drawn(size, size);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    // Every offset up to the edge width is stamped, 9 copies for width 1 and 25 for width 2.
    for (int dx = -width; dx <= width; ++dx) {
        for (int dy = -width; dy <= width; ++dy)
            painter.drawPixmap(width + dx, width + dy, shape);
    }
    painter.drawPixmap(width, width, Symbols::pixmap(symbol, ink, inner, 1.0));
    return drawn;
}

} // namespace

namespace AppIcon {

QIcon application()
{
    QSvgRenderer renderer(u":/icons/net.brindlecove.snipwell.svg"_qs);
    QIcon icon;
    // An SVG that cannot be read gives a null icon, not a set of blank pixmaps.
    if (!renderer.isValid())
        return icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon tray(const QPalette &palette)
{
    const QColor ink = palette.color(QPalette::WindowText);
    // Lightness runs from 0 to 255, so black text gets a white outline and white text a black one.
    const QColor outline = ink.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
    QIcon icon;
    for (const int size : traySizes)
        icon.addPixmap(outlined(u"tray-icon"_qs, ink, outline, size));
    return icon;
}

} // namespace AppIcon
