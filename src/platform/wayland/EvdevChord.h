#pragma once

#include "platform/KeyPoster.h"

#include <cstdint>
#include <utility>
#include <vector>

// A paste chord as key codes of the Linux input layer (evdev), the codes every Wayland way of
// pressing keys takes. Keys are named by position, as on X11, so the same key is pressed
// whatever layout is in force.
struct EvdevChord {
    bool shift = false;
    bool control = false;
    std::uint32_t key = 0;

    static EvdevChord of(platform::PasteChord chord);

    // The presses and releases in order: the modifiers down, the key down and up, the
    // modifiers up again (last pressed, first released). True means pressed.
    std::vector<std::pair<std::uint32_t, bool>> strokes() const;
};
