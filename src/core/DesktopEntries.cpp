/*
 * Looks up installed applications by scanning folders of .desktop files on every call, with
 * nothing cached. Both the lookup by id and the full listing walk one folder list in order, so
 * that order decides which of two files with the same id wins. The listing parses each file
 * through read(), while find() only tests that the file exists and returns its path.
 */
#include "DesktopEntries.h"

#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

QStringList applicationFolders()
{
    QStringList folders{Paths::dataHome() + u"/applications"};
    const QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    for (const QString &folder : dataDirs.split(u':', Qt::SkipEmptyParts))
        folders.append(folder + u"/applications");
    return folders;
}

} // namespace

namespace DesktopEntries {

std::optional<QString> find(const QString &appId)
{
    // A file name only: an id with a slash must not reach outside the folders.
    if (appId.isEmpty() || appId.contains(u'/'))
        return std::nullopt;
    for (const QString &folder : applicationFolders()) {
        const QString path = folder + u'/' + appId + u".desktop";
        if (QFileInfo(path).isFile())
            return path;
    }
    return std::nullopt;
}

std::optional<Entry> read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    Entry entry;
    // Only the last suffix is cut, so "org.kde.keysmith.desktop" gives "org.kde.keysmith".
    entry.id = QFileInfo(path).completeBaseName();
    entry.path = path;
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(u'[')) {
            inMainGroup = line == u"[Desktop Entry]";
            continue;
        }
        // The first '=' splits the line, so a value may hold more of them. A localized key such as
        // "Name[de]" equals none of the names below and is skipped.
        const qsizetype equals = line.indexOf(u'=');
        if (!inMainGroup || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == u"Name")
            entry.name = value;
        else if (key == u"Icon")
            entry.icon = value;
        else if (key == u"StartupWMClass")
            entry.startupWMClass = value;
    }
    return entry;
}

QList<Entry> all()
{
    QList<Entry> entries;
    QSet<QString> seen;
    for (const QString &folder : applicationFolders()) {
        const QStringList files = QDir(folder).entryList({u"*.desktop"_qs}, QDir::Files);
        for (const QString &fileName : files) {
            const std::optional<Entry> entry = read(folder + u'/' + fileName);
            // An id counts as seen only once its file was read, so an unreadable file does not
            // hide a later folder's entry.
            if (entry && !seen.contains(entry->id)) {
                seen.insert(entry->id);
                entries.append(*entry);
            }
        }
    }
    return entries;
}

} // namespace DesktopEntries
