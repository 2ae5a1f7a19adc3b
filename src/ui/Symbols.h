#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

// The program's own small symbols (magnifier, stack, numbered-list, pin, pin-slash,
// pin-fill, xmark, tray-icon and the others in resources/symbols), drawn from the SVG files in its resources in any colour, so they look
// the same whatever icon theme the desktop has. Main thread only.
namespace Symbols {

// The symbol at size x size device-independent pixels for the device pixel ratio; null for
// an unknown name.
QPixmap pixmap(const QString &name, const QColor &color, int size, qreal devicePixelRatio);

} // namespace Symbols
