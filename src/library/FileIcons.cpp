#include "FileIcons.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>

namespace FileIcons {

QIcon forPath(const QString &path)
{
    static QHash<QString, QIcon> byType;
    const QFileInfo info(path);
    // A copied folder's path may end in a slash, and may be gone by now.
    const bool folder = path.endsWith(u'/') || info.isDir();
    const QString type = folder ? u"inode/directory"_qs
                                : QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).name();
    // A theme chosen later draws its own icons.
    const QString key = QIcon::themeName() + u'|' + type;
    if (const auto found = byType.constFind(key); found != byType.cend())
        return *found;
    QIcon icon;
    if (folder) {
        icon = QFileIconProvider().icon(QFileIconProvider::Folder);
    } else {
        const QMimeType mime = QMimeDatabase().mimeTypeForName(type);
        icon = QIcon::fromTheme(mime.iconName());
        if (icon.isNull())
            icon = QIcon::fromTheme(mime.genericIconName());
        if (icon.isNull())
            icon = QFileIconProvider().icon(QFileIconProvider::File);
    }
    byType.insert(key, icon);
    return icon;
}

} // namespace FileIcons
