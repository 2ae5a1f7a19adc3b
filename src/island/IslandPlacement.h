#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

// Where the island sits: at the top centre of the primary screen, as wide as a small notch
// and as high as the top panel (at least 24). Plain geometry in Qt's device-independent
// pixels, so it is tested without screens.
namespace IslandPlacement {

// What placement needs to know of one screen.
struct Screen {
    QString name;
    QRect geometry;  // the whole screen
    QRect available; // less the desktop's panels
    bool primary = false;

    bool operator==(const Screen &) const = default;
};

inline constexpr QSize openSize{628, 372};
inline constexpr int closedWidth = 200;
inline constexpr int minimumClosedHeight = 24;

// The screen the island sits on: the primary one, else the first; none without screens.
std::optional<qsizetype> chooseScreen(const QList<Screen> &screens);

// 200 wide and as high as a panel along the top edge of the screen, but at least 24.
QSize closedSize(const Screen &screen);

// A frame of that size centred horizontally on the screen, its top edge on the screen's top.
QRect frame(const Screen &screen, QSize size);

} // namespace IslandPlacement
