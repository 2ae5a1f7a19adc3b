/*
 * Finds an application's icon through the workspace and remembers it by app id, so later calls
 * skip the lookup.
 */
#include "AppIcons.h"

#include "platform/Services.h"
#include "platform/Workspace.h"

#include <QDir>
#include <QHash>

namespace AppIcons {

QIcon icon(const std::optional<QString> &appId)
{
    static QHash<QString, QIcon> cache;
    const platform::Workspace *workspace = platform::services().workspace;
    // Tested before the cache, so without a workspace even an icon found earlier comes back null.
    if (!appId || appId->isEmpty() || !workspace)
        return {};
    if (const auto cached = cache.constFind(*appId); cached != cache.cend())
        return *cached;
    const QString name = workspace->iconName(*appId);
    if (name.isEmpty())
        return {};
    const QIcon found = QDir::isAbsolutePath(name) ? QIcon(name) : QIcon::fromTheme(name);
    if (found.isNull())
        return {};
    cache.insert(*appId, found);
    return found;
}

} // namespace AppIcons
