#pragma once

namespace platform {

// The paste key presses sent to the focused window.
enum class PasteChord {
    ctrlV,      // what ordinary applications paste with
    ctrlShiftV, // terminal emulators, where Ctrl+V types a literal ^V
};

// Synthetic key input. Main thread only.
class KeyPoster {
public:
    virtual ~KeyPoster() = default;

    // Waits until the user has released every modifier key, at most timeoutMs. False on timeout.
    virtual bool waitForModifierRelease(int timeoutMs) = 0;

    // Sends the chord's key downs and ups to the focused window. False when it could not be sent.
    virtual bool post(PasteChord chord) = 0;
};

} // namespace platform
