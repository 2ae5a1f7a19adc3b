#pragma once

#include "platform/KeyboardLayout.h"

#include <QByteArray>

#include <memory>

class WaylandConnection;
struct wl_seat;
struct xkb_context;
struct xkb_keymap;

// Names keys from the keymap the compositor gives the seat's keyboard, so that shortcuts read
// and record as the user's layout types them. The compositor sends the keymap to every new
// keyboard object, with or without focus: each question takes a fresh one, since the layout
// may have changed since. A seat without a keyboard (a headless session) names no key.
class WaylandKeyboardLayout : public platform::KeyboardLayout {
public:
    // Connects to $WAYLAND_DISPLAY.
    WaylandKeyboardLayout();
    ~WaylandKeyboardLayout() override;
    WaylandKeyboardLayout(const WaylandKeyboardLayout &) = delete;
    WaylandKeyboardLayout &operator=(const WaylandKeyboardLayout &) = delete;

    QString characterForKeyCode(quint32 keyCode) const override;
    std::optional<int> keyCodeForScanCode(quint32 nativeScanCode) const override;

private:
    // The seat keyboard's keymap now; the last one compiled when its text has not changed.
    xkb_keymap *currentKeymap() const;

    std::unique_ptr<WaylandConnection> m_wayland;
    wl_seat *m_seat = nullptr;
    std::uint32_t m_seatVersion = 0;
    bool m_hasKeyboard = false;
    xkb_context *m_context = nullptr;
    mutable QByteArray m_keymapText;
    mutable xkb_keymap *m_keymap = nullptr;
};
