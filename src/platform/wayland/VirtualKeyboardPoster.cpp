/*
 * Turns a paste chord into key events on a virtual keyboard that the constructor sets up once.
 * Setup connects, binds the seat and the manager, creates the keyboard and uploads its keymap;
 * uploadKeymap() also works out the modifier masks that post() sends later. The keymap has to
 * reach the compositor before the first key event. When a step fails, either m_keyboard stays null
 * or the connection holds an error, and canPostEvents() checks both before post() sends anything.
 */
#include "VirtualKeyboardPoster.h"

#include "EvdevChord.h"
#include "WaylandConnection.h"
#include "core/Log.h"
#include "virtual-keyboard-unstable-v1-client-protocol.h"

#include <QElapsedTimer>

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <memory>

namespace {

// Milliseconds on one clock for every key event of this keyboard.
std::uint32_t now()
{
    // Started on the first call and kept, so timestamps from separate posts can be compared. The
    // 32-bit value wraps after about 49.7 days.
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return std::uint32_t(clock.elapsed());
}

} // namespace

VirtualKeyboardPoster::VirtualKeyboardPoster()
{
    m_wayland = WaylandConnection::open();
    if (!m_wayland)
        return;
    // Needed only as an argument for creating the keyboard, so this proxy is destroyed again at
    // the end of the constructor.
    auto *seat = static_cast<wl_seat *>(m_wayland->bind(&wl_seat_interface, 1));
    m_manager = static_cast<zwp_virtual_keyboard_manager_v1 *>(
        m_wayland->bind(&zwp_virtual_keyboard_manager_v1_interface, 1));
    if (seat && m_manager) {
        m_keyboard = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(m_manager, seat);
        // A keyboard without a keymap cannot send keys, so it is dropped and canPostEvents()
        // answers false.
        if (!uploadKeymap()) {
            zwp_virtual_keyboard_v1_destroy(m_keyboard);
            m_keyboard = nullptr;
        }
        // A refusal (the compositor may keep the protocol to trusted clients) comes as an error.
        if (wl_display_roundtrip(m_wayland->display()) < 0)
            Log::write(u"wayland: the compositor refused a virtual keyboard"_qs);
    }
    if (seat)
        wl_seat_destroy(seat);
}

VirtualKeyboardPoster::~VirtualKeyboardPoster()
{
    if (m_keyboard)
        zwp_virtual_keyboard_v1_destroy(m_keyboard);
    if (m_manager)
        zwp_virtual_keyboard_manager_v1_destroy(m_manager);
    // The destroy requests are only queued until this flush; the connection itself closes after
    // this body, when m_wayland is destroyed.
    if (m_wayland)
        wl_display_flush(m_wayland->display());
}

bool VirtualKeyboardPoster::uploadKeymap()
{
    using Context = std::unique_ptr<xkb_context, decltype(&xkb_context_unref)>;
    using Keymap = std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)>;
    const Context context(xkb_context_new(XKB_CONTEXT_NO_FLAGS), &xkb_context_unref);
    if (!context)
        return false;
    const xkb_rule_names names = {"evdev", "pc105", "us", "", ""};
    const Keymap keymap(xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS),
                        &xkb_keymap_unref);
    if (!keymap)
        return false;
    // The state is sent as bits at the keymap's own modifier indexes, so the masks must come from
    // the keymap that is uploaded. With Shift at index 0 and Control at index 2 they are 1 and 4.
    m_shiftMask = 1U << xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_SHIFT);
    m_controlMask = 1U << xkb_keymap_mod_get_index(keymap.get(), XKB_MOD_NAME_CTRL);
    const std::unique_ptr<char, decltype(&std::free)> text(
        xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1), &std::free);
    if (!text)
        return false;
    // The compositor maps the keymap from a file: one in memory, with its closing NUL.
    const size_t size = std::strlen(text.get()) + 1;
    const int fd = ::memfd_create("snipwell-keymap", MFD_CLOEXEC);
    if (fd < 0)
        return false;
    // A write may take fewer bytes than asked: if 40000 of 50000 go first, the next round sends
    // 10000 from offset 40000. A result of 0 also ends the loop, which would otherwise never
    // advance.
    size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, text.get() + written, size - written);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        written += size_t(n);
    }
    // libwayland duplicates the descriptor when it queues the request, so ours can be closed
    // before anything is flushed.
    zwp_virtual_keyboard_v1_keymap(m_keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd, std::uint32_t(size));
    ::close(fd);
    return true;
}

bool VirtualKeyboardPoster::canPostEvents() const
{
    // A display error is final for its connection, so after a refusal this stays false for the
    // life of the object.
    return m_keyboard && wl_display_get_error(m_wayland->display()) == 0;
}

bool VirtualKeyboardPoster::post(platform::PasteChord chord)
{
    if (!canPostEvents())
        return false;
    const EvdevChord keys = EvdevChord::of(chord);
    const std::uint32_t modifiers = (keys.shift ? m_shiftMask : 0) | (keys.control ? m_controlMask : 0);
    // The modifier keys go down as keys too: some clients read the key events, not the state,
    // and the state is in force from the chord's key down to its key up.
    for (const auto &[key, down] : keys.strokes()) {
        // The state goes out before the key press, so the client already has the modifiers in
        // force when the key arrives. For a Control chord with mask 4 the order is state 4, key
        // down, key up, state 0.
        if (key == keys.key && down)
            zwp_virtual_keyboard_v1_modifiers(m_keyboard, modifiers, 0, 0, 0);
        zwp_virtual_keyboard_v1_key(m_keyboard, now(), key,
                                    down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
        if (key == keys.key && !down)
            zwp_virtual_keyboard_v1_modifiers(m_keyboard, 0, 0, 0, 0);
    }
    // True means the events were handed to the socket, not that an app has pasted.
    return wl_display_flush(m_wayland->display()) >= 0;
}
