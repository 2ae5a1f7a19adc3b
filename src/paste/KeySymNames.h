#pragma once

#include "KeyCombo.h"

#include <QString>

#include <optional>

// Shortcuts as the desktop's own configuration writes them: compositors and the shortcuts
// portal name a key by its XKB keysym name ("v", "1", "Return", "comma").
namespace KeySymNames {

// The keysym name of the key: letters and digits as the current layout types them (that
// is what a compositor's keysym binding matches), other keys by their position on a US
// layout; none for a key without a name here.
std::optional<QString> name(int keyCode);

// The portal's trigger syntax, "CTRL+LOGO+v"; empty when the key has no name.
QString portalTrigger(const KeyCombo &combo);

} // namespace KeySymNames
