#pragma once

#include <QString>

#include <optional>

// Installed applications as the XDG desktop-entry folders list them.
namespace DesktopEntries {

// The path of "<appId>.desktop" in $XDG_DATA_HOME/applications or one of
// $XDG_DATA_DIRS/applications (earlier folders win); none when no such file exists.
std::optional<QString> find(const QString &appId);

} // namespace DesktopEntries
