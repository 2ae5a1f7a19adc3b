#pragma once

#include "platform/PanelHost.h"


struct wl_display;
struct wl_event_queue;
struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;

// The island's window as a layer surface of the compositor (top layer, anchored to the top
// edge's centre, the keyboard exclusively while it shows), on the toolkit's own connection:
// the surface is the toolkit's. Qt 6.4 has no API for it; the window is made without a shell
// role (the bypass hint) and given the layer role here, on a queue of its own so that the
// toolkit's events are never dispatched from here. Presses elsewhere and the pointer at the
// screen's edge cannot be watched on Wayland.
class LayerShellPanelHost : public platform::PanelHost {
public:
    // Makes the toolkit show bypass-hinted windows without a shell role: before QApplication.
    static void prepareToolkit();

    LayerShellPanelHost();
    ~LayerShellPanelHost() override;
    LayerShellPanelHost(const LayerShellPanelHost &) = delete;
    LayerShellPanelHost &operator=(const LayerShellPanelHost &) = delete;

    bool hasCompositor() const override { return true; }
    bool watchPresses(std::function<void(quint64)>) override { return false; }
    void stopWatchingPresses() override {}
    void showHoverArea(const QRect &, std::function<void(bool)>) override {}
    void hideHoverArea() override {}
    bool dockAtTop(QWindow *window) override;

private:
    void release();

    wl_display *m_display = nullptr;
    wl_event_queue *m_queue = nullptr;
    zwlr_layer_shell_v1 *m_shell = nullptr;
    zwlr_layer_surface_v1 *m_layer = nullptr;
};
