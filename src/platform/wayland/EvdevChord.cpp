/*
 * Turns a paste chord into key codes and then into the ordered presses and releases that a poster
 * sends one by one.
 */
#include "EvdevChord.h"

#include <linux/input-event-codes.h>

EvdevChord EvdevChord::of(platform::PasteChord chord)
{
    switch (chord) {
    case platform::PasteChord::ctrlV:
        return {false, true, KEY_V};
    case platform::PasteChord::ctrlShiftV:
        return {true, true, KEY_V};
    case platform::PasteChord::shiftInsert:
        return {true, false, KEY_INSERT};
    }
    // A value not listed above is pasted as Ctrl+V.
    return {false, true, KEY_V};
}

std::vector<std::pair<std::uint32_t, bool>> EvdevChord::strokes() const
{
    std::vector<std::uint32_t> held;
    if (control)
        held.push_back(KEY_LEFTCTRL);
    if (shift)
        held.push_back(KEY_LEFTSHIFT);
    std::vector<std::pair<std::uint32_t, bool>> strokes;
    for (const std::uint32_t modifier : held)
        strokes.emplace_back(modifier, true);
    strokes.emplace_back(key, true);
    strokes.emplace_back(key, false);
    // Ctrl+Shift+V gives six strokes: Ctrl, Shift and V down, then V, Shift and Ctrl up.
    for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier)
        strokes.emplace_back(*modifier, false);
    return strokes;
}
