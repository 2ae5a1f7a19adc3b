#pragma once

#include "paste/KeyCombo.h"

#include <QList>
#include <QString>

// The program's shortcuts as lines of a compositor's configuration, each running a command
// line verb that reaches the running instance. For Wayland desktops where the program cannot
// register global keys itself.
namespace CompositorBindings {

enum class Syntax {
    sway,     // sway and i3: "bindsym Ctrl+Mod4+v exec snipwell island"
    hyprland, // "bind = CTRL SUPER, V, exec, snipwell island"
};

struct Binding {
    KeyCombo combo;
    QString verb; // "island", "quick-paste 1", ...
    bool operator==(const Binding &) const = default;
};

// The island, quick paste 1 to 5, the queue and the Library, as the preferences hold them.
QList<Binding> current();

// "snipwell " + the verb.
QString command(const Binding &binding);

// One line per binding whose key has a keysym name, each ending in a newline.
QString lines(Syntax syntax, const QList<Binding> &bindings);

// GNOME's accelerator form, "<Control><Super>v"; empty when the key has no name.
QString gnomeAccelerator(const KeyCombo &combo);

} // namespace CompositorBindings
