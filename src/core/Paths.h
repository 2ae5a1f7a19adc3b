#pragma once

#include <QString>

// Where Snipwell keeps its files, following the XDG base directories.
namespace Paths {

// The user's home folder.
QString home();

// "~" or "~/..." expanded to the home folder; any other path unchanged.
QString expandTilde(const QString &path);

// $XDG_DATA_HOME/Snipwell (~/.local/share/Snipwell), unless SNIPWELL_DATA_DIR is set and not
// empty, in which case that folder (tilde expanded). Not created here.
QString dataDirectory();

// $XDG_STATE_HOME/Snipwell (~/.local/state/Snipwell): the two log files live here.
QString logDirectory();

// $XDG_CONFIG_HOME/Snipwell/Snipwell.json: the preferences file.
QString preferencesFile();

// $XDG_CONFIG_HOME ($HOME/.config when unset or not absolute).
QString configHome();

// $XDG_DATA_HOME ($HOME/.local/share when unset or not absolute).
QString dataHome();

} // namespace Paths
