#pragma once

#include "platform/PanelHost.h"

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

    bool hasCompositor() const override { return m_compositor; }
    bool watchPresses(std::function<void(quint64)> onPress) override
    {
        m_onPress = std::move(onPress);
        return true;
    }
    void stopWatchingPresses() override { m_onPress = nullptr; }

private:
    bool m_compositor = false;
    std::function<void(quint64)> m_onPress;
};

} // namespace platform
