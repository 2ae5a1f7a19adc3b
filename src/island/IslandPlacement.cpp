/*
 * Works out the island's screen, closed size and frame from rectangles alone; no state is kept
 * between calls.
 */
#include "IslandPlacement.h"

#include <algorithm>

namespace IslandPlacement {

std::optional<qsizetype> chooseScreen(const QList<Screen> &screens)
{
    if (screens.isEmpty())
        return std::nullopt;
    const auto primary = std::find_if(screens.begin(), screens.end(), [](const Screen &s) { return s.primary; });
    // The difference of the iterators is an index into screens, the form the caller gets.
    return primary == screens.end() ? 0 : primary - screens.begin();
}

QSize closedSize(const Screen &screen)
{
    // A panel at the top leaves the available area starting below it.
    const int panel = screen.available.top() - screen.geometry.top();
    return {closedWidth, std::max(minimumClosedHeight, panel)};
}

QRect frame(const Screen &screen, QSize size)
{
    // On a 1920 wide screen, 200 gives x = left + 860.
    const int x = screen.geometry.left() + (screen.geometry.width() - size.width()) / 2;
    return {QPoint(x, screen.geometry.top()), size};
}

} // namespace IslandPlacement
