#pragma once

namespace platform {

// The desktop's short alert: a press that had nothing to do.
class AlertSound {
public:
    virtual ~AlertSound() = default;
    virtual void beep() = 0;
};

} // namespace platform
