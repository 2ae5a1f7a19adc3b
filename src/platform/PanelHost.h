#pragma once

#include <QRect>

#include <functional>

class QWindow;

namespace platform {

// What a floating panel needs of the display server beyond the toolkit. Main thread only.
class PanelHost {
public:
    virtual ~PanelHost() = default;

    // Whether a compositing manager runs, so a window may be translucent.
    virtual bool hasCompositor() const = 0;

    // From now on calls onPress with the top-level window under the pointer for every mouse
    // button press anywhere on the screen, without taking the press from the window it was
    // aimed at. False when presses cannot be watched.
    virtual bool watchPresses(std::function<void(quint64 window)> onPress) = 0;

    // Stops calling the handler.
    virtual void stopWatchingPresses() = 0;

    // An invisible area that only notices the pointer, for a panel that must catch the
    // pointer while it shows nothing (without a compositor a window cannot be see-through).
    // The rectangle is in the screen's pixels; onCrossing gets true when the pointer enters
    // it and false when it leaves. Shown again, it moves and takes the new handler.
    virtual void showHoverArea(const QRect &area, std::function<void(bool entered)> onCrossing) = 0;
    virtual void hideHoverArea() = 0;

    // Called right after the panel's window was shown: where the compositor places windows
    // itself (Wayland), makes it a panel kept above other windows at the top centre of the
    // screen, with the keyboard while it shows. False where the toolkit's placement stands.
    virtual bool dockAtTop(QWindow *window) { (void)window; return false; }
};

} // namespace platform
