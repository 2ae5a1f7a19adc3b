#pragma once

#include "platform/WindowActivation.h"

#include <cstdint>

struct xcb_connection_t;

// Activation through EWMH on a connection of its own: a _NET_ACTIVE_WINDOW request as the
// application (source 1) with a fresh server timestamp, so a window manager that compares
// timestamps to prevent focus stealing sees a request newer than the user's last input.
class XcbWindowActivation : public platform::WindowActivation {
public:
    // Connects to $DISPLAY.
    XcbWindowActivation();
    ~XcbWindowActivation() override;
    XcbWindowActivation(const XcbWindowActivation &) = delete;
    XcbWindowActivation &operator=(const XcbWindowActivation &) = delete;

    bool activate(quint64 window) override;

private:
    uint32_t atom(const char *name) const;
    // The server's time now: a zero-length change of a property on our own small window is
    // answered by a PropertyNotify event that carries it.
    uint32_t serverTime();

    xcb_connection_t *m_connection = nullptr;
    uint32_t m_root = 0;
    uint32_t m_clock = 0; // an unmapped input-only window whose property changes we watch
    uint32_t m_activeAtom = 0;
    uint32_t m_clockAtom = 0;
};
