#pragma once

#include <QPainterPath>
#include <QRectF>

// The island's outline: a body with rounded bottom corners whose shoulders flare out to the
// full width along the top edge, the way a notch meets the top of a screen. The two radii
// animate together between the closed and the open island.
struct IslandShape {
    qreal flare = 6;  // the shoulders' radius
    qreal bottom = 10; // the bottom corners' radius

    bool operator==(const IslandShape &) const = default;

    static constexpr IslandShape closed() { return {6, 10}; }
    static constexpr IslandShape open() { return {14, 30}; }

    // The outline within rect. The radii are cut down to what fits: the flare to a quarter
    // of the width, the bottom radius to half the body's width and to the height left under
    // the shoulders.
    QPainterPath path(const QRectF &rect) const;

    // The radii a fraction t of the way from one shape to another (t may overshoot 1).
    static IslandShape between(const IslandShape &from, const IslandShape &to, qreal t);
};
