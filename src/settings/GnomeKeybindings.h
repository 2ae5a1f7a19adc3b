#pragma once

#include "CompositorBindings.h"
#include "core/Result.h"

// GNOME's custom keyboard shortcuts (Settings > Keyboard > Custom Shortcuts), written through
// gsettings for GNOME versions whose desktop grants no shortcuts to applications. Each binding
// gets a path named after its verb, so adding again updates Snipwell's entries instead of
// adding copies; the user's other custom shortcuts stay as they are.
namespace GnomeKeybindings {

// The schema holding the list of custom shortcuts, and the relocatable one of each entry.
inline const QString listSchema = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys");
inline const QString entrySchema = QStringLiteral("org.gnome.settings-daemon.plugins.media-keys.custom-keybinding");

// The path of a binding's entry ("…/custom-keybindings/snipwell-quick-paste-1/").
QString entryPath(const CompositorBindings::Binding &binding);

// Writes the bindings whose keys have a name; the error says which gsettings call failed
// and what it printed. Blocks while gsettings runs.
Result<void> add(const QList<CompositorBindings::Binding> &bindings);

} // namespace GnomeKeybindings
