#include "DesktopEntries.h"

#include "Paths.h"

#include <QFileInfo>

namespace DesktopEntries {

std::optional<QString> find(const QString &appId)
{
    // A file name only: an id with a slash must not reach outside the folders.
    if (appId.isEmpty() || appId.contains(u'/'))
        return std::nullopt;
    QStringList folders{Paths::dataHome()};
    const QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    folders += dataDirs.split(u':', Qt::SkipEmptyParts);
    for (const QString &folder : folders) {
        const QString path = folder + u"/applications/" + appId + u".desktop";
        if (QFileInfo(path).isFile())
            return path;
    }
    return std::nullopt;
}

} // namespace DesktopEntries
