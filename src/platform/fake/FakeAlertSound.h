#pragma once

#include "platform/AlertSound.h"

namespace platform {

// Counts the beeps.
class FakeAlertSound : public AlertSound {
public:
    int beeps() const { return m_beeps; }
    void beep() override { ++m_beeps; }

private:
    int m_beeps = 0;
};

} // namespace platform
