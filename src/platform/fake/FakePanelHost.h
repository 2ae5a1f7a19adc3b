#pragma once

#include "platform/PanelHost.h"

#include <optional>

namespace platform {

// A display server in memory. Control side: setCompositor(), press(); what the code did:
// watching().
class FakePanelHost : public PanelHost {
public:
    void setCompositor(bool compositor) { m_compositor = compositor; }
    // A press somewhere: over the window with that id.
    void press(quint64 window) const
    {
        if (m_onPress)
            m_onPress(window);
    }
    bool watching() const { return bool(m_onPress); }
    // The hover area now; none while hidden.
    std::optional<QRect> hoverArea() const { return m_hoverArea; }
    // The pointer crosses the hover area's edge.
    void cross(bool entered) const
    {
        if (m_hoverArea && m_onCrossing)
            m_onCrossing(entered);
    }

    bool hasCompositor() const override { return m_compositor; }
    bool watchPresses(std::function<void(quint64)> onPress) override
    {
        m_onPress = std::move(onPress);
        return true;
    }
    void stopWatchingPresses() override { m_onPress = nullptr; }
    void showHoverArea(const QRect &area, std::function<void(bool)> onCrossing) override
    {
        m_hoverArea = area;
        m_onCrossing = std::move(onCrossing);
    }
    void hideHoverArea() override { m_hoverArea.reset(); }

private:
    bool m_compositor = false;
    std::function<void(quint64)> m_onPress;
    std::optional<QRect> m_hoverArea;
    std::function<void(bool)> m_onCrossing;
};

} // namespace platform
