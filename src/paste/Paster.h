#pragma once

#include "store/Clip.h"

#include <optional>

namespace platform {
struct RunningApp;
}

// Pasting a clip that is already on the clipboard into the app the user is in, through the
// desktop services main() installed.
namespace Paster {

// Whether key presses can be sent (asked afresh each time).
bool hasPermission();

// Asks for the permission to paste and logs the answer. On X11 there is nothing to grant:
// XTEST is there or not. False tells the caller to show the help topic on pasting.
bool request();

// Whether the app is a terminal emulator, where Ctrl+V types a literal ^V and pasting is
// Ctrl+Shift+V.
bool isTerminal(const platform::RunningApp &app);

// Waits (up to about a second) until the user has let go of a hot key's modifiers, then
// sends the paste chord for the target to the focused window.
void cmdV(const std::optional<platform::RunningApp> &target);

// Pastes the clip into the frontmost app 0.08 s from now, or, without the permission, logs
// that it could only copy. Usable before any window exists.
void postPaste(const Clip &clip);

} // namespace Paster
