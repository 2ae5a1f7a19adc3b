#pragma once

#include <QColor>
#include <QPalette>

// The look the settings room's windows share.
namespace SettingsStyle {

// Secondary text: quieter than the text, yet readable on light and dark themes alike (the
// palette's disabled colour is too faint for sentences). On the window's background, or on
// the base colour of lists and text views.
inline QColor secondaryText(const QPalette &palette, QPalette::ColorRole background = QPalette::Window)
{
    const QColor text = palette.color(background == QPalette::Base ? QPalette::Text : QPalette::WindowText);
    const QColor back = palette.color(background);
    const auto mix = [](float a, float b) { return a * 0.62f + b * 0.38f; };
    return QColor::fromRgbF(mix(text.redF(), back.redF()), mix(text.greenF(), back.greenF()),
                            mix(text.blueF(), back.blueF()));
}

} // namespace SettingsStyle
