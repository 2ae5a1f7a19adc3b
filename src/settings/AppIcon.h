#pragma once

#include <QIcon>
#include <QPalette>

// Snipwell's own pictures: the application icon every window carries, and the tray symbol.
// Main thread only.
namespace AppIcon {

// The application icon, drawn at the usual sizes from the one the program carries.
QIcon application();

// The tray symbol in the palette's text colour with a thin outline in a colour that stands
// out from it, so it reads on a light panel and a dark one whatever the palette says.
QIcon tray(const QPalette &palette);

} // namespace AppIcon
