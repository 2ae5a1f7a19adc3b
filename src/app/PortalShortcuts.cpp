/*
 * Registers the program's global hot keys through whichever service can deliver them, and moves
 * them when that changes. Callers get handles numbered here, while each entry in the key table
 * holds the inner handle of the service that has the key at the moment, so a move leaves the
 * callers' handles valid. The probe's answer arrives as a signal and ends in one routine, which
 * re-registers the keys if the portal was granted, records the route and then tells listeners.
 * Registrations may come before or after that answer.
 */
#include "PortalShortcuts.h"

#include "AppDelegate.h"
#include "core/Log.h"
#include "paste/ClipShortcuts.h"
#include "paste/GlobalShortcut.h"
#include "paste/KeySymNames.h"

namespace {

using Duty = platform::DesktopRoutes::Duty;
using Route = platform::DesktopRoutes::Route;

// How the desktop's shortcut settings list each hot key of the program.
QString hotKeyDescription(int id)
{
    if (id == int(AppDelegate::islandHotKeyId))
        return GlobalShortcuts::title(GlobalShortcut::island);
    if (id == int(AppDelegate::libraryHotKeyId))
        return GlobalShortcuts::title(GlobalShortcut::library);
    if (id == int(AppDelegate::queueHotKeyId))
        return GlobalShortcuts::title(GlobalShortcut::queue);
    // Ids 11 to 15 are quick paste 1 to 5: id 13 gives 13 - 10 = 3, so "Quick paste 3".
    const int quickPaste = id - int(AppDelegate::quickPasteBaseId);
    if (quickPaste >= 1 && quickPaste <= 5)
        return u"Quick paste " + QString::number(quickPaste);
    return u"Clip shortcut " + QString::number(id - int(ClipShortcuts::firstId) + 1);
}

} // namespace

PortalShortcuts::PortalShortcuts(platform::DesktopRoutes &routes, platform::HotKeyService *fallback)
    : m_routes(routes), m_fallback(fallback), m_target(fallback)
{
}

PortalShortcuts::~PortalShortcuts() = default;

void PortalShortcuts::probe(const std::optional<QDBusConnection> &bus, std::chrono::milliseconds timeout)
{
    PortalHotKeyService::Labels labels{
        .description = hotKeyDescription,
        .trigger = [](quint32 keyCode, quint32 modifiers) {
            return KeySymNames::portalTrigger({int(keyCode), int(modifiers)});
        },
    };
    // Without a bus, a connection that is not connected: the portal service says so.
    m_portal = PortalHotKeyService::probe(bus ? *bus : QDBusConnection(u"snipwell-no-bus"_qs), std::move(labels),
                                          timeout);
    // A handler set before the probe reached only the fallback, so the new portal service gets it
    // here.
    if (m_handler)
        m_portal->setPressHandler(m_handler);
    connect(m_portal.get(), &PortalHotKeyService::decided, this, &PortalShortcuts::choose);
    connect(m_portal.get(), &PortalHotKeyService::bound, this, [](bool ok, const QString &refusal) {
        if (!ok)
            Log::write(u"the desktop did not take the shortcuts: " + refusal);
    });
}

void PortalShortcuts::choose(bool portal, const QString &why)
{
    m_decided = true;
    platform::DesktopRoutes::Choice choice;
    if (portal) {
        choice = {Duty::shortcuts, Route::native, u"wayland: shortcuts through the GlobalShortcuts portal"_qs};
        // The keys move from the fallback's grabs to the desktop's session.
        for (Key &key : m_keys) {
            if (key.inner && m_target)
                m_target->unregisterHotKey(*key.inner);
            Handle inner = 0;
            // A key the portal refuses stays in the table without an inner handle, so its owner
            // can still unregister it.
            key.inner = m_portal->registerHotKey(key.keyCode, key.modifiers, key.id, inner) == 0
                            ? std::optional<Handle>(inner)
                            : std::nullopt;
        }
        // Switched only after the loop, which needs the old target to release the fallback's
        // registrations.
        m_target = m_portal.get();
    } else if (!m_routes.wayland) {
        choice = {Duty::shortcuts, Route::xwayland,
                  u"wayland: shortcuts as XWayland key grabs, which fire only while an X11 app has the keyboard ("
                      + why + u"); bind `snipwell island` and the other verbs in the desktop's keyboard settings"};
    } else {
        choice = {Duty::shortcuts, Route::none,
                  u"wayland: shortcuts through compositor keybindings (" + why
                      + u"); bind `snipwell island` and the other verbs in the compositor"};
    }
    // Appended before the signal, since listeners read the routes again when it arrives.
    m_routes.choices.append(choice);
    Log::write(choice.line);
    Q_EMIT chosen();
}

int PortalShortcuts::registerHotKey(quint32 keyCode, quint32 modifiers, int id, Handle &handle)
{
    // With no target the key is still stored and reported as registered, so that a portal granted
    // later can take it over.
    Key key{keyCode, modifiers, id, std::nullopt};
    if (m_target) {
        Handle inner = 0;
        const int status = m_target->registerHotKey(keyCode, modifiers, id, inner);
        // A refused grab is the caller's to report; it keeps no handle for it.
        if (status != 0)
            return status;
        key.inner = inner;
    }
    // Incremented first, so the first handle is 1; a refused key uses up no number.
    handle = ++m_lastHandle;
    m_keys.insert(handle, key);
    return 0;
}

void PortalShortcuts::unregisterHotKey(Handle handle)
{
    const auto key = m_keys.constFind(handle);
    // An unknown or already removed handle is ignored.
    if (key == m_keys.cend())
        return;
    if (key->inner && m_target)
        m_target->unregisterHotKey(*key->inner);
    m_keys.erase(key);
}

void PortalShortcuts::setPressHandler(PressHandler handler)
{
    // Kept for a portal service that does not exist yet.
    m_handler = handler;
    if (m_fallback)
        m_fallback->setPressHandler(handler);
    if (m_portal)
        m_portal->setPressHandler(handler);
}
