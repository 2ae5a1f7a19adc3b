#pragma once

#include <optional>

// Stored shortcuts name keys by their position with the portable (macOS virtual) key codes;
// X names the same positions with evdev codes (an X keycode is the evdev code + 8).
namespace MacKeyCodes {

std::optional<int> toEvdev(int macKeyCode);
std::optional<int> fromEvdev(int evdevCode);

} // namespace MacKeyCodes
