#pragma once

#include <QIcon>
#include <QString>

#include <optional>

// Applications' icons by app id, from the icon their desktop entry names (a theme icon, or a
// file path). Found icons are kept for the life of the process; an app without an entry
// gets a null icon and is looked up again next time, since it may be installed meanwhile.
// Main thread only.
namespace AppIcons {

QIcon icon(const std::optional<QString> &appId);

} // namespace AppIcons
