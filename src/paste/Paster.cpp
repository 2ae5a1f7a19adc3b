/*
 * Hands pastes to one shared PasteLine, so that postPaste() and paste() wait their turn in the
 * same queue. cmdV() bypasses that queue and posts at once. A missing platform service counts as
 * no permission or a failed post.
 */
#include "Paster.h"

#include "PasteLine.h"
#include "core/Log.h"
#include "platform/KeyPoster.h"
#include "platform/Permissions.h"
#include "platform/Services.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// Created with the first paste, owned by the application.
PasteLine &line()
{
    // Becomes null when the application deletes the line, so no dangling pointer is left behind.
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
    // One arg() call fills both %1 places.
    Log::write(QStringLiteral("paste permission requested; accessibility %1, post events %1").arg(granted));
    return hasPermission();
}

bool cmdV(platform::PasteChord chord)
{
    platform::KeyPoster *poster = platform::services().keyPoster;
    return poster && poster->post(chord);
}

void postPaste(const Clip &clip)
{
    line().add(clip, {});
}

void paste(const Clip &clip, std::function<void()> write, std::function<void(bool pasted)> done)
{
    line().add(clip, std::move(write), std::move(done));
}

} // namespace Paster
