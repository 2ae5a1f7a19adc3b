/*
 * Computes the island's outline for a rectangle and the radii between two shapes.
 */
#include "IslandShape.h"

#include <algorithm>

QPainterPath IslandShape::path(const QRectF &rect) const
{
    const qreal w = rect.width();
    const qreal h = rect.height();
    // The upper bounds keep the curves from crossing, the 0 keeps a radius from turning negative.
    // Closed in 200 by 12: f = 6 and b = min(10, 94, 6) = 6.
    const qreal f = std::max<qreal>(0, std::min(flare, w / 4));
    const qreal b = std::max<qreal>(0, std::min({bottom, (w - 2 * f) / 2, h - f}));
    const qreal left = rect.left();
    const qreal top = rect.top();
    const qreal right = rect.right();
    const qreal base = rect.bottom();

    QPainterPath path;
    path.moveTo(left, top);
    path.quadTo(left + f, top, left + f, top + f);
    path.lineTo(left + f, base - b);
    path.quadTo(left + f, base, left + f + b, base);
    path.lineTo(right - f - b, base);
    path.quadTo(right - f, base, right - f, base - b);
    path.lineTo(right - f, top + f);
    path.quadTo(right - f, top, right, top);
    path.closeSubpath();
    return path;
}

IslandShape IslandShape::between(const IslandShape &from, const IslandShape &to, qreal t)
{
    // From closed() to open(), t = 0.5 gives {10, 20}.
    return {from.flare + (to.flare - from.flare) * t, from.bottom + (to.bottom - from.bottom) * t};
}
