#include "Paster.h"

#include "core/Log.h"
#include "platform/KeyPoster.h"
#include "platform/Permissions.h"
#include "platform/Services.h"
#include "platform/Workspace.h"

#include <QTimer>

namespace {

constexpr int pasteDelayMs = 80;
constexpr int modifierReleaseTimeoutMs = 1000;

const QStringList terminals{
    u"xterm"_qs, u"uxterm"_qs, u"gnome-terminal"_qs, u"terminal"_qs, u"konsole"_qs, u"kitty"_qs,
    u"alacritty"_qs, u"foot"_qs, u"footclient"_qs, u"wezterm"_qs, u"xfce4-terminal"_qs, u"tilix"_qs,
    u"terminator"_qs, u"velvix"_qs,
};

} // namespace

namespace Paster {

bool hasPermission()
{
    const platform::Permissions *permissions = platform::services().permissions;
    return permissions && permissions->canPostEvents();
}

bool request()
{
    const QLatin1StringView granted(hasPermission() ? "true" : "false");
    Log::write(QStringLiteral("paste permission requested; accessibility %1, post events %1").arg(granted));
    return hasPermission();
}

bool isTerminal(const platform::RunningApp &app)
{
    // "org.gnome.Terminal" and "gnome-terminal" alike: the id's last part, in lower case.
    const QString id = app.appId.toLower();
    return terminals.contains(id) || terminals.contains(id.section(u'.', -1));
}

void cmdV(const std::optional<platform::RunningApp> &target)
{
    platform::KeyPoster *poster = platform::services().keyPoster;
    if (!poster)
        return;
    // Only Ctrl may be in force: a Super or Alt still held from the hot key would turn
    // Ctrl+V into another shortcut.
    poster->waitForModifierRelease(modifierReleaseTimeoutMs);
    poster->post(target && isTerminal(*target) ? platform::PasteChord::ctrlShiftV : platform::PasteChord::ctrlV);
}

void postPaste(const Clip &clip)
{
    const platform::Workspace *workspace = platform::services().workspace;
    const std::optional<platform::RunningApp> target = workspace ? workspace->frontmostApp() : std::nullopt;
    const QString targetName = target && !target->name.isEmpty() ? target->name : u"?"_qs;
    if (!hasPermission()) {
        Log::write(u"picked " + clip.summary() + u": copied only (no paste permission); target " + targetName);
        return;
    }
    QTimer::singleShot(pasteDelayMs, [summary = clip.summary(), target, targetName] {
        cmdV(target);
        Log::write(u"pasted " + summary + u" into " + targetName);
    });
}

} // namespace Paster
