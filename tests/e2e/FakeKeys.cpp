// Presses keys in a KWin session through KDE's fake input, the way a user's keyboard would:
// each argument is a Linux key code (evdev) pressed and let go in turn. KWin lets the program
// do this only when a desktop entry naming it asks for the protocol. Exit 1 when it cannot.
#include "fake-input-client-protocol.h"

#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

org_kde_kwin_fake_input *input = nullptr;

void onGlobal(void *, wl_registry *registry, std::uint32_t name, const char *interface, std::uint32_t version)
{
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        input = static_cast<org_kde_kwin_fake_input *>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
}

void onGlobalRemoved(void *, wl_registry *, std::uint32_t) {}

} // namespace

int main(int argc, char **argv)
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    static const wl_registry_listener listener = {onGlobal, onGlobalRemoved};
    wl_registry_add_listener(wl_display_get_registry(display), &listener, nullptr);
    wl_display_roundtrip(display);
    if (!input) {
        std::fprintf(stderr, "the compositor offers no fake input to this program\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(input, "fake_keys", "tests");
    for (int i = 1; i < argc; ++i) {
        const auto key = std::uint32_t(std::strtoul(argv[i], nullptr, 10));
        org_kde_kwin_fake_input_keyboard_key(input, key, WL_KEYBOARD_KEY_STATE_PRESSED);
        org_kde_kwin_fake_input_keyboard_key(input, key, WL_KEYBOARD_KEY_STATE_RELEASED);
    }
    const int result = wl_display_roundtrip(display) < 0 ? 1 : 0;
    wl_display_disconnect(display);
    return result;
}
