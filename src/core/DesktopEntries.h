#pragma once

#include <QList>
#include <QString>

#include <optional>

// Installed applications as the XDG desktop-entry folders list them
// ($XDG_DATA_HOME/applications first, then each of $XDG_DATA_DIRS/applications).
namespace DesktopEntries {

// What Snipwell reads of one entry.
struct Entry {
    QString id;             // the file name without ".desktop": the app id
    QString path;
    QString name;           // Name=
    QString icon;           // Icon=
    QString startupWMClass; // StartupWMClass=

    bool operator==(const Entry &) const = default;
};

// The path of "<appId>.desktop" in the folders (earlier folders win); none when no such file exists.
std::optional<QString> find(const QString &appId);

// The entry's keys from its [Desktop Entry] group; none when the file cannot be read.
std::optional<Entry> read(const QString &path);

// Every entry of every folder, an id found in an earlier folder hiding later ones.
QList<Entry> all();

} // namespace DesktopEntries
