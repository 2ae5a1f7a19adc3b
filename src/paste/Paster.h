#pragma once

#include "platform/KeyPoster.h"
#include "store/Clip.h"

#include <functional>

// Pasting a clip into the app the user is in, through the desktop services main() installed.
namespace Paster {

// Whether key presses can be sent (asked afresh each time).
bool hasPermission();

// Asks for the permission to paste and logs the answer. On X11 there is nothing to grant:
// XTEST is there or not. False tells the caller to show the help topic on pasting.
bool request();

// Sends the paste chord (the target's, from PasteKeys) to the focused window at once, with
// only its own modifiers in force. False when it could not be sent.
bool cmdV(platform::PasteChord chord);

// Pastes the clip, already on the clipboard, into the frontmost app 0.08 s from now (or once
// the pastes before it are done), or, without the permission, logs that it could only copy.
// Usable before any window exists; never waits on the main thread.
void postPaste(const Clip &clip);

// Puts the clip on the clipboard with `write` and pastes it as postPaste does. The write
// waits for the pastes before it, so a quick second paste cannot replace the clipboard
// before the first target fetched it. `done` (may be empty) hears whether the paste keys
// went out, or the clip was only copied.
void paste(const Clip &clip, std::function<void()> write, std::function<void(bool pasted)> done = {});

} // namespace Paster
