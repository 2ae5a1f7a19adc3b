// The island's outline and its place on the screens, as plain geometry.
#include "island/IslandPlacement.h"
#include "island/IslandShape.h"

#include <gtest/gtest.h>

namespace {

// The points the path holds, in order.
QList<QPointF> points(const QPainterPath &path)
{
    QList<QPointF> list;
    for (int i = 0; i < path.elementCount(); ++i)
        list.append(QPointF(path.elementAt(i)));
    return list;
}

IslandPlacement::Screen screen(const QString &name, QRect geometry, QRect available, bool primary)
{
    return {name, geometry, available, primary};
}

} // namespace

// Guards against: shoulders that do not meet the top edge, or radii larger than the shape.
TEST(IslandShapeTest, outlinePoints)
{
    // Open: f = 14, b = 30 in 628 x 372. Qt keeps each quadratic curve as a cubic one, so
    // the curves' end points and the lines' points are what the path holds for certain.
    const QPainterPath open = IslandShape::open().path(QRectF(0, 0, 628, 372));
    EXPECT_EQ(QPointF(open.elementAt(0)), QPointF(0, 0)) << "starts at the top-left corner";
    for (const QPointF &point : {QPointF(14, 14), QPointF(14, 342), QPointF(44, 372), QPointF(584, 372),
                                 QPointF(614, 342), QPointF(614, 14), QPointF(628, 0)})
        EXPECT_TRUE(points(open).contains(point)) << point.x() << "," << point.y();
    EXPECT_TRUE(open.contains(QPointF(314, 371)));
    EXPECT_TRUE(open.contains(QPointF(8, 1))) << "the shoulder flares out along the top edge";
    EXPECT_FALSE(open.contains(QPointF(5, 100))) << "the body is f narrower on each side";
    EXPECT_FALSE(open.contains(QPointF(16, 370))) << "the bottom corner is rounded";

    // Closed: f = 6, b = 10 in 200 x 24.
    const QList<QPointF> closed = points(IslandShape::closed().path(QRectF(540, 0, 200, 24)));
    for (const QPointF &point : {QPointF(546, 6), QPointF(546, 14), QPointF(556, 24), QPointF(724, 24),
                                 QPointF(734, 14), QPointF(734, 6), QPointF(740, 0)})
        EXPECT_TRUE(closed.contains(point)) << point.x() << "," << point.y();
}

TEST(IslandShapeTest, radiiAreCutToANarrowRectangle)
{
    // 20 x 10 with the open radii: f = min(14, 5) = 5; b = min(30, (20 - 10) / 2, 10 - 5) = 5.
    const QList<QPointF> narrow = points(IslandShape::open().path(QRectF(0, 0, 20, 10)));
    for (const QPointF &point : {QPointF(5, 5), QPointF(10, 10), QPointF(15, 5), QPointF(20, 0)})
        EXPECT_TRUE(narrow.contains(point)) << point.x() << "," << point.y();
    // A rectangle too small for any body still gives a path without points outside it.
    const QPainterPath tiny = IslandShape::open().path(QRectF(0, 0, 2, 1));
    EXPECT_TRUE(QRectF(0, 0, 2, 1).contains(tiny.boundingRect()));
}

TEST(IslandShapeTest, radiiInBetween)
{
    EXPECT_EQ(IslandShape::between(IslandShape::closed(), IslandShape::open(), 0), IslandShape::closed());
    EXPECT_EQ(IslandShape::between(IslandShape::closed(), IslandShape::open(), 1), IslandShape::open());
    EXPECT_EQ(IslandShape::between(IslandShape::closed(), IslandShape::open(), 0.5), (IslandShape{10, 20}));
}

TEST(IslandPlacementTest, closedSizeFollowsATopPanel)
{
    const struct {
        const char *name;
        QRect available;
        QSize closed;
    } cases[] = {
        {"no panel", QRect(0, 0, 1920, 1080), QSize(200, 24)},
        {"thin top panel", QRect(0, 18, 1920, 1062), QSize(200, 24)},
        {"top panel", QRect(0, 32, 1920, 1048), QSize(200, 32)},
        {"bottom panel only", QRect(0, 0, 1920, 1040), QSize(200, 24)},
        {"left dock only", QRect(64, 0, 1856, 1080), QSize(200, 24)},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IslandPlacement::closedSize(screen(u"A"_qs, QRect(0, 0, 1920, 1080), c.available, true)), c.closed)
            << c.name;
    }
}

TEST(IslandPlacementTest, sitsAtTheTopCentreOfThePrimaryScreen)
{
    const IslandPlacement::Screen left = screen(u"left"_qs, QRect(0, 0, 1280, 1024), QRect(0, 0, 1280, 1024), false);
    const IslandPlacement::Screen right =
        screen(u"right"_qs, QRect(1280, 100, 1920, 1080), QRect(1280, 130, 1920, 1050), true);

    EXPECT_EQ(IslandPlacement::chooseScreen({}), std::nullopt);
    EXPECT_EQ(IslandPlacement::chooseScreen({left}), 0) << "one screen, not marked primary";
    EXPECT_EQ(IslandPlacement::chooseScreen({left, right}), 1);

    EXPECT_EQ(IslandPlacement::frame(left, IslandPlacement::openSize), QRect(326, 0, 628, 372));
    EXPECT_EQ(IslandPlacement::frame(right, IslandPlacement::openSize), QRect(1280 + 646, 100, 628, 372));
    EXPECT_EQ(IslandPlacement::frame(right, IslandPlacement::closedSize(right)), QRect(1280 + 860, 100, 200, 30));
}
