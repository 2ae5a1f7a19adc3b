#include "Paster.h"

#include "PasteLine.h"
#include "core/Log.h"
#include "platform/KeyPoster.h"
#include "platform/Permissions.h"
#include "platform/Services.h"
#include "platform/Workspace.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

const QStringList terminals{
    u"xterm"_qs, u"uxterm"_qs, u"gnome-terminal"_qs, u"terminal"_qs, u"konsole"_qs, u"kitty"_qs,
    u"alacritty"_qs, u"foot"_qs, u"footclient"_qs, u"wezterm"_qs, u"xfce4-terminal"_qs, u"tilix"_qs,
    u"terminator"_qs, u"velvix"_qs,
};

// Created with the first paste, owned by the application.
PasteLine &line()
{
    static QPointer<PasteLine> line;
    if (!line)
        line = new PasteLine(QCoreApplication::instance());
    return *line;
}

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

bool cmdV(const std::optional<platform::RunningApp> &target)
{
    platform::KeyPoster *poster = platform::services().keyPoster;
    return poster &&
           poster->post(target && isTerminal(*target) ? platform::PasteChord::ctrlShiftV : platform::PasteChord::ctrlV);
}

void postPaste(const Clip &clip)
{
    line().add(clip, {});
}

void paste(const Clip &clip, std::function<void()> write)
{
    line().add(clip, std::move(write));
}

} // namespace Paster
