#pragma once

namespace platform {

// The paste key presses sent to the focused window.
enum class PasteChord {
    ctrlV,      // what ordinary applications paste with
    ctrlShiftV, // terminal emulators, where Ctrl+V types a literal ^V
    shiftInsert, // xterm and rxvt, which take Ctrl+Shift+V as "insert the next key literally"
};

// Synthetic key input. Main thread only; no call waits for the user.
class KeyPoster {
public:
    virtual ~KeyPoster() = default;

    // Whether a key other than a modifier is down: a hot key's own key keeps the keyboard
    // grabbed by this app until it is let go, so a chord posted meanwhile reaches no one.
    virtual bool nonModifierKeyHeld() const = 0;

    // Sends the chord's key downs and ups to the focused window with only the chord's
    // modifiers in force: modifiers the user still holds are lifted for the chord and
    // pressed again after it. Keys are chosen by position, so any layout pastes. False when
    // it could not be sent.
    virtual bool post(PasteChord chord) = 0;
};

} // namespace platform
