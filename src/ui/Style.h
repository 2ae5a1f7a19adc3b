#pragma once

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QPalette>

// The windows' look: the system font at the sizes of the body, captions and small captions,
// the fixed-width system font for the row numbers. The windows take their colours from the
// desktop's palette, light or dark (background(), foreground(), faded(), secondary()); the
// fixed white and grey are for what is drawn on dark surfaces elsewhere.
namespace Style {

inline const QColor text{255, 255, 255};
inline const QColor gray{142, 142, 147};
inline QColor white(qreal opacity)
{
    return QColor::fromRgbF(1, 1, 1, float(opacity));
}

inline QColor background() { return QApplication::palette().color(QPalette::Window); }
inline QColor foreground() { return QApplication::palette().color(QPalette::WindowText); }
// The foreground at the opacity: hover and selection fills, buttons' symbols.
inline QColor faded(qreal opacity)
{
    QColor color = foreground();
    color.setAlphaF(float(opacity));
    return color;
}
// Hints, numbers, captions and the search field's placeholder.
inline QColor secondary() { return faded(0.6); }

inline QFont sized(QFont font, qreal scale)
{
    font.setPointSizeF(font.pointSizeF() * scale);
    return font;
}

inline QFont body() { return QApplication::font(); }
inline QFont caption() { return sized(QApplication::font(), 0.85); }
inline QFont smallCaption() { return sized(QApplication::font(), 0.77); }
inline QFont monospacedCaption()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(caption().pointSizeF());
    return font;
}

} // namespace Style
