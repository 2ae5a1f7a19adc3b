#pragma once

#include "platform/KeyPoster.h"
#include "platform/Permissions.h"

#include <memory>

class WaylandConnection;
struct org_kde_kwin_fake_input;

// Paste key presses through KDE's fake input protocol. KWin offers the protocol only to a
// program whose installed desktop entry asks for it (X-KDE-Wayland-Interfaces, matched by the
// entry's Exec path), so it is there or not from the start. The keys join the seat's own
// keyboard and go through the user's layout: they are pressed by position, like XTEST's.
class FakeInputPoster : public platform::KeyPoster, public platform::Permissions {
public:
    // Connects and binds the protocol; canPostEvents() says whether the compositor offers it.
    FakeInputPoster();
    ~FakeInputPoster() override;
    FakeInputPoster(const FakeInputPoster &) = delete;
    FakeInputPoster &operator=(const FakeInputPoster &) = delete;

    // KWin does not tell which keys are down; its shortcuts let go of the keyboard before
    // they act, so no key of a shortcut holds up a paste.
    bool nonModifierKeyHeld() const override { return false; }
    bool post(platform::PasteChord chord) override;
    bool canPostEvents() const override;

private:
    std::unique_ptr<WaylandConnection> m_wayland;
    org_kde_kwin_fake_input *m_input = nullptr;
};
