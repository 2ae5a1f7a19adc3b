/*
 * Fetches the keymap text of the seat's keyboard, compiles it with xkbcommon and looks up key
 * names in it. The constructor binds the seat and learns whether it has a keyboard;
 * currentKeymap() then asks for the text through a short-lived keyboard object and recompiles only
 * when the text differs. The listeners run inside the roundtrips made here and write through their
 * data pointer, into m_hasKeyboard or a local text.
 */
#include "WaylandKeyboardLayout.h"

#include "WaylandConnection.h"
#include "platform/linux/XkbKeys.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <sys/mman.h>
#include <unistd.h>

namespace {

void onCapabilities(void *data, wl_seat *, std::uint32_t capabilities)
{
    *static_cast<bool *>(data) = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
}

void onSeatName(void *, wl_seat *, const char *) {}

const wl_seat_listener seatListener = {onCapabilities, onSeatName};

// The descriptor belongs to the receiver, so it is closed on every path. Another format, a size of
// 0 or a failed mapping leaves the text empty, which currentKeymap() takes as no keymap.
void onKeymap(void *data, wl_keyboard *, std::uint32_t format, std::int32_t fd, std::uint32_t size)
{
    auto &text = *static_cast<QByteArray *>(data);
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void *mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            // The text ends with a NUL that is part of the size.
            text = QByteArray(static_cast<const char *>(mapped), qsizetype(::strnlen(static_cast<const char *>(mapped), size)));
            ::munmap(mapped, size);
        }
    }
    ::close(fd);
}

// These events are of no use here, but libwayland aborts when an event arrives for which the
// listener has no function.
void onEnter(void *, wl_keyboard *, std::uint32_t, wl_surface *, wl_array *) {}
void onLeave(void *, wl_keyboard *, std::uint32_t, wl_surface *) {}
void onKey(void *, wl_keyboard *, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void onModifiers(void *, wl_keyboard *, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void onRepeatInfo(void *, wl_keyboard *, std::int32_t, std::int32_t) {}

const wl_keyboard_listener keyboardListener = {onKeymap, onEnter, onLeave, onKey, onModifiers, onRepeatInfo};

} // namespace

WaylandKeyboardLayout::WaylandKeyboardLayout()
{
    m_wayland = WaylandConnection::open();
    if (!m_wayland)
        return;
    // Remembered because a keyboard object takes over its seat's version, which decides how
    // currentKeymap() may let go of it.
    m_seatVersion = m_wayland->versionOf(&wl_seat_interface, 5);
    m_seat = static_cast<wl_seat *>(m_wayland->bind(&wl_seat_interface, 5));
    if (!m_seat)
        return;
    wl_seat_add_listener(m_seat, &seatListener, &m_hasKeyboard);
    // Brings the first capabilities event, so m_hasKeyboard is set before the constructor returns.
    wl_display_roundtrip(m_wayland->display());
    m_context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
}

WaylandKeyboardLayout::~WaylandKeyboardLayout()
{
    // The seat is released here while the connection is still open: m_wayland is destroyed only
    // after this body.
    if (m_keymap)
        xkb_keymap_unref(m_keymap);
    if (m_context)
        xkb_context_unref(m_context);
    if (m_seat)
        wl_seat_destroy(m_seat);
}

xkb_keymap *WaylandKeyboardLayout::currentKeymap() const
{
    // A keyboard may be plugged in after start: the capabilities are read again first.
    if (!m_context || wl_display_roundtrip(m_wayland->display()) < 0 || !m_hasKeyboard)
        return nullptr;
    // The listener holds a pointer to this local, so the keyboard object must be gone before the
    // function returns.
    QByteArray text;
    wl_keyboard *keyboard = wl_seat_get_keyboard(m_seat);
    wl_keyboard_add_listener(keyboard, &keyboardListener, &text);
    wl_display_roundtrip(m_wayland->display());
    // The release request tells the compositor to drop the object too; older versions lack it, and
    // destroying then frees only the client's side.
    if (m_seatVersion >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
        wl_keyboard_release(keyboard);
    else
        wl_keyboard_destroy(keyboard);
    if (text.isEmpty())
        return nullptr;
    // A new text replaces the old keymap, so a returned pointer is good only until the next call.
    // If compiling fails, the stored text is cleared and the next call tries again.
    if (text != m_keymapText || !m_keymap) {
        if (m_keymap)
            xkb_keymap_unref(m_keymap);
        m_keymap = xkb_keymap_new_from_string(m_context, text.constData(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                              XKB_KEYMAP_COMPILE_NO_FLAGS);
        m_keymapText = m_keymap ? text : QByteArray();
    }
    return m_keymap;
}

QString WaylandKeyboardLayout::characterForKeyCode(quint32 keyCode) const
{
    // Without focus the active layout group is not told: the keymap's first layout names keys.
    return XkbKeys::character(currentKeymap(), nullptr, keyCode);
}

std::optional<int> WaylandKeyboardLayout::keyCodeForScanCode(quint32 nativeScanCode) const
{
    return XkbKeys::keyCodeForScanCode(nativeScanCode);
}
