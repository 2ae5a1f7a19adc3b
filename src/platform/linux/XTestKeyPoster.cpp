#include "XTestKeyPoster.h"

#include <QDeadlineTimer>
#include <QThread>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>

namespace {

// X keysyms of the keys a paste presses.
constexpr unsigned keysymV = 0x0076;
constexpr unsigned keysymControlL = 0xffe3;
constexpr unsigned keysymShiftL = 0xffe1;

} // namespace

XTestKeyPoster::XTestKeyPoster()
{
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection))
        return;
    m_symbols = xcb_key_symbols_alloc(m_connection);
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

XTestKeyPoster::~XTestKeyPoster()
{
    if (m_symbols)
        xcb_key_symbols_free(m_symbols);
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool XTestKeyPoster::canPostEvents() const
{
    if (!m_symbols)
        return false;
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(m_connection, &xcb_test_id);
    return extension && extension->present;
}

bool XTestKeyPoster::anyModifierHeld() const
{
    const xcb_get_modifier_mapping_cookie_t mappingCookie = xcb_get_modifier_mapping(m_connection);
    const xcb_query_keymap_cookie_t keymapCookie = xcb_query_keymap(m_connection);
    std::unique_ptr<xcb_get_modifier_mapping_reply_t, decltype(&std::free)> mapping(
        xcb_get_modifier_mapping_reply(m_connection, mappingCookie, nullptr), &std::free);
    std::unique_ptr<xcb_query_keymap_reply_t, decltype(&std::free)> keymap(
        xcb_query_keymap_reply(m_connection, keymapCookie, nullptr), &std::free);
    if (!mapping || !keymap)
        return false;
    const xcb_keycode_t *modifiers = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int count = xcb_get_modifier_mapping_keycodes_length(mapping.get());
    for (int i = 0; i < count; ++i) {
        const xcb_keycode_t key = modifiers[i];
        if (key && (keymap->keys[key / 8] & (1 << (key % 8))))
            return true;
    }
    return false;
}

bool XTestKeyPoster::waitForModifierRelease(int timeoutMs)
{
    if (!m_symbols)
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    while (anyModifierHeld()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

bool XTestKeyPoster::fakeKey(unsigned keysym, bool press)
{
    xcb_keycode_t *codes = xcb_key_symbols_get_keycode(m_symbols, keysym);
    if (!codes)
        return false;
    const xcb_keycode_t code = codes[0];
    std::free(codes);
    if (code == XCB_NO_SYMBOL)
        return false;
    xcb_test_fake_input(m_connection, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code, XCB_CURRENT_TIME, m_root, 0, 0, 0);
    return true;
}

bool XTestKeyPoster::post(platform::PasteChord chord)
{
    if (!canPostEvents())
        return false;
    const bool withShift = chord == platform::PasteChord::ctrlShiftV;
    bool sent = fakeKey(keysymControlL, true);
    if (withShift)
        sent = fakeKey(keysymShiftL, true) && sent;
    sent = fakeKey(keysymV, true) && sent;
    sent = fakeKey(keysymV, false) && sent;
    if (withShift)
        sent = fakeKey(keysymShiftL, false) && sent;
    sent = fakeKey(keysymControlL, false) && sent;
    return xcb_flush(m_connection) > 0 && sent;
}
