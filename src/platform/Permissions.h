#pragma once

namespace platform {

// Whether synthetic key input can be sent: asked afresh by every caller.
class Permissions {
public:
    virtual ~Permissions() = default;

    // True when posting key presses works (an X11 display with XTEST).
    virtual bool canPostEvents() const = 0;
};

} // namespace platform
