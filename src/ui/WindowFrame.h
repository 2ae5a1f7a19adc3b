#pragma once

#include <QString>

class QWidget;

// A window's size and place kept in the preferences under "frame." + its name (the window's
// saveGeometry(), Base64), so it opens where the user left it.
namespace WindowFrame {

QString preferenceKey(const QString &name);

// Puts the window where it was saved; false (window untouched) when nothing usable is saved.
bool restore(QWidget &window, const QString &name);

void save(const QWidget &window, const QString &name);

// Centres the window on its screen, or the primary one.
void centre(QWidget &window);

} // namespace WindowFrame
