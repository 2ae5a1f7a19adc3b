#pragma once

#include "platform/KeyPoster.h"
#include "platform/Permissions.h"

#include <cstdint>
#include <memory>

class WaylandConnection;
struct zwp_virtual_keyboard_manager_v1;
struct zwp_virtual_keyboard_v1;

// Paste key presses through the compositor's virtual keyboard protocol. The keyboard is made
// once and kept: it carries a keymap of its own (US layout, evdev key codes), so a key sent by
// its position types the same letter whatever layout the user's keyboard has, and the
// modifiers the user still holds on the real keyboard are not in force on this one.
class VirtualKeyboardPoster : public platform::KeyPoster, public platform::Permissions {
public:
    // Connects and makes the virtual keyboard; canPostEvents() says whether that worked.
    VirtualKeyboardPoster();
    ~VirtualKeyboardPoster() override;
    VirtualKeyboardPoster(const VirtualKeyboardPoster &) = delete;
    VirtualKeyboardPoster &operator=(const VirtualKeyboardPoster &) = delete;

    // A compositor does not tell a client which keys are down; its key bindings let go of
    // the keyboard before they run a command, so no key of a shortcut holds up a paste.
    bool nonModifierKeyHeld() const override { return false; }
    bool post(platform::PasteChord chord) override;
    bool canPostEvents() const override;

private:
    bool uploadKeymap();

    std::unique_ptr<WaylandConnection> m_wayland;
    zwp_virtual_keyboard_manager_v1 *m_manager = nullptr;
    zwp_virtual_keyboard_v1 *m_keyboard = nullptr;
    std::uint32_t m_shiftMask = 0;
    std::uint32_t m_controlMask = 0;
};
