#pragma once

#include "platform/KeyPoster.h"
#include "platform/Permissions.h"

struct xcb_connection_t;
struct _XCBKeySymbols;

// Paste key presses through the XTEST extension, to whatever window has the keyboard focus.
class XTestKeyPoster : public platform::KeyPoster, public platform::Permissions {
public:
    // Connects to $DISPLAY.
    XTestKeyPoster();
    ~XTestKeyPoster() override;
    XTestKeyPoster(const XTestKeyPoster &) = delete;
    XTestKeyPoster &operator=(const XTestKeyPoster &) = delete;

    bool waitForModifierRelease(int timeoutMs) override;
    bool post(platform::PasteChord chord) override;
    bool canPostEvents() const override;

private:
    bool anyModifierHeld() const;
    bool fakeKey(unsigned keysym, bool press);

    xcb_connection_t *m_connection = nullptr;
    _XCBKeySymbols *m_symbols = nullptr;
    unsigned m_root = 0;
};
