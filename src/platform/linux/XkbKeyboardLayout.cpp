/*
 * Finds the character a key types by asking the X server over an own xcb connection. The
 * constructor sets up connection, XKB extension, context and keyboard device in that order; when a
 * step fails, the later members keep their defaults and every lookup gives an empty string.
 * XkbKeys does the translation itself, and scan codes need no connection.
 */
#include "XkbKeyboardLayout.h"

#include "XkbKeys.h"

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>

namespace {

struct KeymapDeleter {
    void operator()(xkb_keymap *keymap) const { xkb_keymap_unref(keymap); }
};
struct StateDeleter {
    void operator()(xkb_state *state) const { xkb_state_unref(state); }
};

} // namespace

XkbKeyboardLayout::XkbKeyboardLayout()
{
    m_connection = xcb_connect(nullptr, nullptr);
    // xcb_connect() gives a connection object even on failure, so it is kept here and the
    // destructor still disconnects it.
    if (xcb_connection_has_error(m_connection))
        return;
    if (!xkb_x11_setup_xkb_extension(m_connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return;
    m_context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    m_device = xkb_x11_get_core_keyboard_device_id(m_connection);
}

XkbKeyboardLayout::~XkbKeyboardLayout()
{
    if (m_context)
        xkb_context_unref(m_context);
    if (m_connection)
        xcb_disconnect(m_connection);
}

QString XkbKeyboardLayout::characterForKeyCode(quint32 keyCode) const
{
    // A device id below 0 means that the server named no core keyboard.
    if (!m_context || m_device < 0)
        return {};
    // Asked afresh each time: the user may have switched layouts since.
    const std::unique_ptr<xkb_keymap, KeymapDeleter> keymap(
        xkb_x11_keymap_new_from_device(m_context, m_connection, m_device, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return {};
    // The state carries the active layout group, which the keymap alone does not tell.
    const std::unique_ptr<xkb_state, StateDeleter> state(
        xkb_x11_state_new_from_device(keymap.get(), m_connection, m_device));
    if (!state)
        return {};
    return XkbKeys::character(keymap.get(), state.get(), keyCode);
}

std::optional<int> XkbKeyboardLayout::keyCodeForScanCode(quint32 nativeScanCode) const
{
    return XkbKeys::keyCodeForScanCode(nativeScanCode);
}
