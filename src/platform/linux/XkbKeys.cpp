/*
 * Translates between XKB keycodes and portable key codes by way of evdev codes, and reads a key's
 * character from a keymap.
 */
#include "XkbKeys.h"

#include "MacKeyCodes.h"

namespace {

constexpr int evdevToXkbOffset = 8;

} // namespace

namespace XkbKeys {

std::optional<int> keyCodeForScanCode(quint32 nativeScanCode)
{
    // Checked before the subtraction, which would go negative: 38 becomes evdev code 30, while 7
    // has none.
    if (nativeScanCode < evdevToXkbOffset)
        return std::nullopt;
    return MacKeyCodes::fromEvdev(int(nativeScanCode) - evdevToXkbOffset);
}

QString character(xkb_keymap *keymap, xkb_state *state, quint32 keyCode)
{
    const std::optional<int> evdev = MacKeyCodes::toEvdev(int(keyCode));
    if (!evdev || !keymap)
        return {};
    const xkb_keycode_t key = xkb_keycode_t(*evdev + evdevToXkbOffset);
    const xkb_layout_index_t layout = state ? xkb_state_key_get_layout(state, key) : 0;
    const xkb_keysym_t *symbols = nullptr;
    // Level 0 is the key without Shift or other modifiers.
    if (xkb_keymap_key_get_syms_by_level(keymap, key, layout, 0, &symbols) < 1)
        return {};
    const char32_t character = xkb_keysym_to_utf32(symbols[0]);
    // Keys such as the arrows have no character and give 0.
    if (character == 0 || QChar::isSpace(character) || QChar::category(character) == QChar::Other_Control)
        return {};
    return QString::fromUcs4(&character, 1);
}

} // namespace XkbKeys
