#pragma once

#include <QIcon>
#include <QString>

// The icon of a file's type as the icon theme draws it: a folder's for a folder (or a path
// ending in a slash), else the theme's icon for the MIME type the file's name suggests, else
// a generic file icon. The file's content is never read (a FIFO or a stalled disk cannot
// hold the window); one icon is made per type and theme. Main thread only.

namespace FileIcons {

QIcon forPath(const QString &path);

} // namespace FileIcons
