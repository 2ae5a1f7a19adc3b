#pragma once

#include "platform/PanelHost.h"

#include <memory>

class QSocketNotifier;
struct xcb_connection_t;

// The floating panel's needs on X11, on a connection of its own: the compositor is the
// owner of the _NET_WM_CM_S<screen> selection; presses are XInput2 raw button events on the
// root window, which report a press without taking it from the window it is aimed at. The
// hover area is no window at all (a window there, even an input-only one, would take the
// clicks meant for the windows under it): raw motion events on the root window say the
// pointer moved, and the pointer's position then says whether it is in the area. A pointer
// dragging with a button held is not resting there.
class XcbPanelHost : public platform::PanelHost {
public:
    // Connects to $DISPLAY.
    XcbPanelHost();
    ~XcbPanelHost() override;
    XcbPanelHost(const XcbPanelHost &) = delete;
    XcbPanelHost &operator=(const XcbPanelHost &) = delete;

    bool hasCompositor() const override;
    bool watchPresses(std::function<void(quint64 window)> onPress) override;
    void stopWatchingPresses() override;
    void showHoverArea(const QRect &area, std::function<void(bool entered)> onCrossing) override;
    void hideHoverArea() override;

private:
    // Raw button presses while presses are watched, raw motion while a hover area shows.
    void selectRawEvents();
    void readEvents();
    void checkPointer();

    xcb_connection_t *m_connection = nullptr;
    quint32 m_root = 0;
    int m_screen = 0;
    quint8 m_inputOpcode = 0; // 0: no XInput2 on this server
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::function<void(quint64)> m_onPress;
    QRect m_hoverArea; // empty while hidden
    bool m_pointerInArea = false;
    std::function<void(bool)> m_onCrossing;
};
