#include "XTestKeyPoster.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// The V key by its position (evdev code 47; an X keycode is the evdev code + 8), not by the
// letter it types: on a layout without Latin letters no key types "v", yet Ctrl with the
// key in that place is still paste.
constexpr xcb_keycode_t keycodeV = 47 + 8;
// Insert by its position too (evdev code 110), the key of the editing block.
constexpr xcb_keycode_t keycodeInsert = 110 + 8;

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

} // namespace

struct XTestKeyPoster::Keyboard {
    std::vector<xcb_keycode_t> down;
    // Row i holds the keys of modifier i (Shift, Lock, Control, Mod1…Mod5); 0 marks no key.
    std::vector<xcb_keycode_t> modifierRows;
    int perModifier = 0;

    xcb_keycode_t firstKeyOf(int modifier) const
    {
        for (int i = 0; i < perModifier; ++i) {
            if (const xcb_keycode_t key = modifierRows[std::size_t(modifier * perModifier + i)])
                return key;
        }
        return 0;
    }

    bool isModifier(xcb_keycode_t key) const
    {
        return std::find(modifierRows.cbegin(), modifierRows.cend(), key) != modifierRows.cend();
    }
};

XTestKeyPoster::XTestKeyPoster()
{
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection))
        return;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

XTestKeyPoster::~XTestKeyPoster()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool XTestKeyPoster::canPostEvents() const
{
    if (!m_connection || xcb_connection_has_error(m_connection))
        return false;
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(m_connection, &xcb_test_id);
    return extension && extension->present;
}

bool XTestKeyPoster::readKeyboard(Keyboard &keyboard) const
{
    if (!canPostEvents())
        return false;
    const xcb_get_modifier_mapping_cookie_t mappingCookie = xcb_get_modifier_mapping(m_connection);
    const xcb_query_keymap_cookie_t keymapCookie = xcb_query_keymap(m_connection);
    Reply<xcb_get_modifier_mapping_reply_t> mapping(xcb_get_modifier_mapping_reply(m_connection, mappingCookie, nullptr),
                                                    &std::free);
    Reply<xcb_query_keymap_reply_t> keymap(xcb_query_keymap_reply(m_connection, keymapCookie, nullptr), &std::free);
    if (!mapping || !keymap)
        return false;
    const xcb_keycode_t *rows = xcb_get_modifier_mapping_keycodes(mapping.get());
    keyboard.modifierRows.assign(rows, rows + xcb_get_modifier_mapping_keycodes_length(mapping.get()));
    keyboard.perModifier = mapping->keycodes_per_modifier;
    keyboard.down.clear();
    for (int key = 8; key < 256; ++key) {
        if (keymap->keys[key / 8] & (1 << (key % 8)))
            keyboard.down.push_back(xcb_keycode_t(key));
    }
    return true;
}

bool XTestKeyPoster::nonModifierKeyHeld() const
{
    Keyboard keyboard;
    if (!readKeyboard(keyboard))
        return false;
    return std::any_of(keyboard.down.cbegin(), keyboard.down.cend(),
                       [&](xcb_keycode_t key) { return !keyboard.isModifier(key); });
}

bool XTestKeyPoster::post(platform::PasteChord chord)
{
    Keyboard keyboard;
    if (!readKeyboard(keyboard))
        return false;
    const bool withControl = chord != platform::PasteChord::shiftInsert;
    const bool withShift = chord != platform::PasteChord::ctrlV;
    std::vector<xcb_keycode_t> modifiers;
    if (withControl)
        modifiers.push_back(keyboard.firstKeyOf(XCB_MAP_INDEX_CONTROL));
    if (withShift)
        modifiers.push_back(keyboard.firstKeyOf(XCB_MAP_INDEX_SHIFT));
    if (std::find(modifiers.cbegin(), modifiers.cend(), 0) != modifiers.cend())
        return false;
    const xcb_keycode_t pasteKey = chord == platform::PasteChord::shiftInsert ? keycodeInsert : keycodeV;

    // A Super or Alt still held from the hot key would turn Ctrl+V into another shortcut:
    // every modifier key that is down is let go for the chord and pressed again after it.
    std::vector<xcb_keycode_t> held;
    std::copy_if(keyboard.down.cbegin(), keyboard.down.cend(), std::back_inserter(held),
                 [&](xcb_keycode_t key) { return keyboard.isModifier(key); });

    std::vector<std::pair<std::uint8_t, xcb_keycode_t>> events;
    for (const xcb_keycode_t key : held)
        events.emplace_back(XCB_KEY_RELEASE, key);
    for (const xcb_keycode_t modifier : modifiers)
        events.emplace_back(XCB_KEY_PRESS, modifier);
    events.emplace_back(XCB_KEY_PRESS, pasteKey);
    events.emplace_back(XCB_KEY_RELEASE, pasteKey);
    for (auto modifier = modifiers.crbegin(); modifier != modifiers.crend(); ++modifier)
        events.emplace_back(XCB_KEY_RELEASE, *modifier);
    for (const xcb_keycode_t key : held)
        events.emplace_back(XCB_KEY_PRESS, key);

    std::vector<xcb_void_cookie_t> cookies;
    for (const auto &[type, key] : events)
        cookies.push_back(xcb_test_fake_input_checked(m_connection, type, key, XCB_CURRENT_TIME, m_root, 0, 0, 0));
    bool sent = true;
    for (const xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t *error = xcb_request_check(m_connection, cookie)) {
            std::free(error);
            sent = false;
        }
    }
    return sent;
}
