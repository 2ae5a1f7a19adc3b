#pragma once

#include "platform/KeyPoster.h"
#include "platform/Permissions.h"

#include <cstdint>
#include <vector>

struct xcb_connection_t;

// Paste key presses through the XTEST extension, to whatever window has the keyboard focus.
// The keyboard's state and modifier keys are read afresh for every chord, so a change of
// layout or of the modifier mapping needs no notice.
class XTestKeyPoster : public platform::KeyPoster, public platform::Permissions {
public:
    // Connects to $DISPLAY.
    XTestKeyPoster();
    ~XTestKeyPoster() override;
    XTestKeyPoster(const XTestKeyPoster &) = delete;
    XTestKeyPoster &operator=(const XTestKeyPoster &) = delete;

    bool nonModifierKeyHeld() const override;
    bool post(platform::PasteChord chord) override;
    bool canPostEvents() const override;

private:
    struct Keyboard;
    // The keys down now and the keys bound to each modifier; none when X did not answer.
    bool readKeyboard(Keyboard &keyboard) const;

    xcb_connection_t *m_connection = nullptr;
    std::uint32_t m_root = 0;
};
