#pragma once

#include "platform/ChangeNotifier.h"

namespace platform {

// Counts the changes posted. Control side: announce() is another process's change.
class FakeChangeNotifier : public ChangeNotifier {
public:
    int posted() const { return m_posted; }

    void announce()
    {
        if (m_handler)
            m_handler();
    }

    void postChanged() override { ++m_posted; }
    void setChangedHandler(std::function<void()> handler) override { m_handler = std::move(handler); }

private:
    int m_posted = 0;
    std::function<void()> m_handler;
};

} // namespace platform
