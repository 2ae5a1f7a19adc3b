#pragma once

#include <QString>

#include <xkbcommon/xkbcommon.h>

#include <optional>

// Key names read from an XKB keymap, the same on X11 and on Wayland.
namespace XkbKeys {

// The portable key code of a key event's native scan code, which Qt gives as the XKB
// keycode on X11 and on Wayland alike (the evdev code + 8); none for a key without one.
std::optional<int> keyCodeForScanCode(quint32 nativeScanCode);

// The character the key at that portable key code types without modifiers, in the layout
// (group) the state has active, or the keymap's first without a state; empty for a key
// that types none (arrows, space) or is unknown.
QString character(xkb_keymap *keymap, xkb_state *state, quint32 keyCode);

} // namespace XkbKeys
