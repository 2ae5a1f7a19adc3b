#include "FakeInputPoster.h"

#include "EvdevChord.h"
#include "WaylandConnection.h"
#include "core/Log.h"
#include "fake-input-client-protocol.h"

#include <wayland-client.h>

namespace {

// Key presses came with version 4.
constexpr std::uint32_t keysSince = 4;

} // namespace

FakeInputPoster::FakeInputPoster()
{
    m_wayland = WaylandConnection::open();
    if (!m_wayland)
        return;
    m_input = static_cast<org_kde_kwin_fake_input *>(
        m_wayland->bind(&org_kde_kwin_fake_input_interface, keysSince, keysSince));
    if (!m_input) {
        m_wayland.reset(); // nothing to keep the connection for
        return;
    }
    // KWin grants what the desktop entry asked for; the reason is for a desktop that asks the
    // user instead.
    org_kde_kwin_fake_input_authenticate(m_input, "Snipwell", "Paste the clip you pick into the app you are in");
    if (wl_display_roundtrip(m_wayland->display()) < 0)
        Log::write(u"wayland: the compositor refused fake input"_qs);
}

FakeInputPoster::~FakeInputPoster()
{
    // The protocol has no destructor request: this only frees the client's side.
    if (m_input)
        org_kde_kwin_fake_input_destroy(m_input);
}

bool FakeInputPoster::canPostEvents() const
{
    return m_input && wl_display_get_error(m_wayland->display()) == 0;
}

bool FakeInputPoster::post(platform::PasteChord chord)
{
    if (!canPostEvents())
        return false;
    for (const auto &[key, down] : EvdevChord::of(chord).strokes()) {
        org_kde_kwin_fake_input_keyboard_key(m_input, key,
                                             down ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED);
    }
    return wl_display_flush(m_wayland->display()) >= 0;
}
