#include "PortalShortcuts.h"

#include "AppDelegate.h"
#include "core/Log.h"
#include "paste/ClipShortcuts.h"
#include "paste/GlobalShortcut.h"
#include "paste/KeySymNames.h"
#include "platform/linux/SessionBus.h"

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
    const int quickPaste = id - int(AppDelegate::quickPasteBaseId);
    if (quickPaste >= 1 && quickPaste <= 5)
        return u"Quick paste " + QString::number(quickPaste);
    return u"Clip shortcut " + QString::number(id - int(ClipShortcuts::firstId) + 1);
}

} // namespace

std::unique_ptr<PortalHotKeyService> openPortalShortcuts(platform::DesktopRoutes &routes)
{
    QString why = u"no session bus"_qs;
    std::unique_ptr<PortalHotKeyService> portal;
    if (const std::optional<QDBusConnection> bus = SessionBus::connection()) {
        PortalHotKeyService::Labels labels{
            .description = hotKeyDescription,
            .trigger = [](quint32 keyCode, quint32 modifiers) {
                return KeySymNames::portalTrigger({int(keyCode), int(modifiers)});
            },
        };
        portal = PortalHotKeyService::open(*bus, std::move(labels), why);
    }
    if (portal) {
        routes.choices.append({Duty::shortcuts, Route::native, u"wayland: shortcuts through the GlobalShortcuts portal"_qs});
        QObject::connect(portal.get(), &PortalHotKeyService::bound, [](bool ok, const QString &refusal) {
            if (!ok)
                Log::write(u"the desktop did not take the shortcuts: " + refusal);
        });
    } else if (!routes.wayland) {
        routes.choices.append({Duty::shortcuts, Route::xwayland,
                               u"wayland: shortcuts as XWayland key grabs, which fire only while an X11 app has the "
                               u"keyboard (" + why + u"); bind `snipwell island` and the other verbs in the desktop's "
                               u"keyboard settings"});
    } else {
        routes.choices.append({Duty::shortcuts, Route::none,
                               u"wayland: shortcuts through compositor keybindings (" + why
                                   + u"); bind `snipwell island` and the other verbs in the compositor"});
    }
    return portal;
}
