#pragma once

#include "platform/KeyboardLayout.h"

struct xcb_connection_t;
struct xkb_context;

// Names keys from the X server's current keyboard layout (XKB): the character a key types
// without modifiers in the active layout group. Without an X display every key is unnamed.
class XkbKeyboardLayout : public platform::KeyboardLayout {
public:
    // Connects to $DISPLAY.
    XkbKeyboardLayout();
    ~XkbKeyboardLayout() override;
    XkbKeyboardLayout(const XkbKeyboardLayout &) = delete;
    XkbKeyboardLayout &operator=(const XkbKeyboardLayout &) = delete;

    QString characterForKeyCode(quint32 keyCode) const override;
    std::optional<int> keyCodeForScanCode(quint32 nativeScanCode) const override;

private:
    xcb_connection_t *m_connection = nullptr;
    xkb_context *m_context = nullptr;
    int m_device = -1;
};
