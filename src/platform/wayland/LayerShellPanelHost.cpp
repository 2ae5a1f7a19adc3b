/*
 * Gives a toolkit window the layer-shell role at the top of the screen. The constructor looks up
 * the compositor's layer shell through a registry on a private event queue, and dockAtTop() makes
 * a layer surface from it and blocks on that queue until the compositor answers. A proxy inherits
 * the queue of the one that made it, so the roundtrips here dispatch the layer surface's events
 * too. Without a Wayland display or a layer shell, m_shell stays null and docking returns false.
 */
#include "LayerShellPanelHost.h"

#include "core/Log.h"

#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

// The protocol names a parameter "namespace", a C++ keyword.
#define namespace layerNamespace
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace

#include <cstring>

namespace {

struct Binding {
    zwlr_layer_shell_v1 *shell = nullptr;
};

void onGlobal(void *data, wl_registry *registry, std::uint32_t name, const char *interface, std::uint32_t version)
{
    auto *binding = static_cast<Binding *>(data);
    // The first match is kept. Binding above the offered version is a protocol error, hence the
    // minimum: an offer of 5 binds 4, an offer of 2 binds 2.
    if (!binding->shell && std::strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0)
        binding->shell = static_cast<zwlr_layer_shell_v1 *>(
            wl_registry_bind(registry, name, &zwlr_layer_shell_v1_interface, std::min(version, 4U)));
}

void onGlobalRemoved(void *, wl_registry *, std::uint32_t) {}

const wl_registry_listener registryListener = {onGlobal, onGlobalRemoved};

// What dockAtTop() waits for. It lives on that call's stack, so the listener's pointer to it must
// be cleared before the call returns.
struct Configure {
    bool configured = false;
    bool closed = false;
};

void onConfigure(void *data, zwlr_layer_surface_v1 *layer, std::uint32_t serial, std::uint32_t, std::uint32_t)
{
    // The compositor must get this acknowledgement whether or not anyone waits, so it comes before
    // the null check.
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    if (data)
        static_cast<Configure *>(data)->configured = true;
}

void onClosed(void *data, zwlr_layer_surface_v1 *)
{
    if (data)
        static_cast<Configure *>(data)->closed = true;
}

const zwlr_layer_surface_v1_listener layerListener = {onConfigure, onClosed};

wl_display *toolkitDisplay()
{
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    return native ? static_cast<wl_display *>(native->nativeResourceForIntegration("wl_display")) : nullptr;
}

} // namespace

void LayerShellPanelHost::prepareToolkit()
{
    qputenv("QT_WAYLAND_USE_BYPASSWINDOWMANAGERHINT", "1");
}

LayerShellPanelHost::LayerShellPanelHost()
{
    m_display = toolkitDisplay();
    if (!m_display)
        return;
    m_queue = wl_display_create_queue(m_display);
    // The wrapper puts the registry on m_queue from birth. Changing the queue of the display
    // itself would take the toolkit's events along.
    auto *display = static_cast<wl_display *>(wl_proxy_create_wrapper(m_display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(display), m_queue);
    wl_registry *registry = wl_display_get_registry(display);
    Binding binding;
    wl_registry_add_listener(registry, &registryListener, &binding);
    wl_display_roundtrip_queue(m_display, m_queue);
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(display);
    m_shell = binding.shell;
}

LayerShellPanelHost::~LayerShellPanelHost()
{
    // Proxies go before the queue they are attached to.
    release();
    if (m_shell)
        zwlr_layer_shell_v1_destroy(m_shell);
    if (m_queue)
        wl_event_queue_destroy(m_queue);
}

void LayerShellPanelHost::release()
{
    if (m_layer)
        zwlr_layer_surface_v1_destroy(m_layer);
    m_layer = nullptr;
}

bool LayerShellPanelHost::dockAtTop(QWindow *window)
{
    if (!m_shell || !window)
        return false;
    QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
    auto *surface = static_cast<wl_surface *>(native->nativeResourceForWindow("surface", window));
    if (!surface)
        return false;
    // Each show gets a layer surface of its own: hidden, the window lost the last one's
    // content, and the toolkit may have made a new surface for it.
    release();
    Configure configure;
    m_layer = zwlr_layer_shell_v1_get_layer_surface(m_shell, surface, nullptr, ZWLR_LAYER_SHELL_V1_LAYER_TOP,
                                                    "snipwell-island");
    zwlr_layer_surface_v1_add_listener(m_layer, &layerListener, &configure);
    zwlr_layer_surface_v1_set_size(m_layer, std::uint32_t(window->width()), std::uint32_t(window->height()));
    zwlr_layer_surface_v1_set_anchor(m_layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP);
    zwlr_layer_surface_v1_set_keyboard_interactivity(m_layer, 1); // exclusive
    // This commit sends the size and anchor set above and asks for the first configure.
    wl_surface_commit(surface);
    // A close or a broken connection also ends the wait, and without a configure both count as
    // failure below.
    while (!configure.configured && !configure.closed) {
        if (wl_display_roundtrip_queue(m_display, m_queue) < 0)
            break;
    }
    // Later configures (the screen changed) find no one waiting.
    zwlr_layer_surface_v1_set_user_data(m_layer, nullptr);
    if (!configure.configured) {
        Log::write(u"island: the compositor did not take it as a top panel"_qs);
        release();
        return false;
    }
    return true;
}
