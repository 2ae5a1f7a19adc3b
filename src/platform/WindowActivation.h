#pragma once

#include <QtGlobal>

namespace platform {

// Makes one of the program's own top-level windows the active one through the window
// manager, which may otherwise refuse a window of a program the user did not click in (focus
// stealing prevention). Main thread only.
class WindowActivation {
public:
    virtual ~WindowActivation() = default;

    // Asks the window manager to raise the window and give it the keyboard focus, as of the
    // X server's current time. False when the request could not be sent.
    virtual bool activate(quint64 window) = 0;
};

} // namespace platform
