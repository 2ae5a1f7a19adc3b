#pragma once

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFontDatabase>

// The island's look: white and grey on black, the system font at the sizes of the body,
// captions and small captions, the fixed-width system font for the row numbers.
namespace IslandStyle {

inline const QColor text{255, 255, 255};
inline const QColor gray{142, 142, 147};
inline QColor white(qreal opacity)
{
    return QColor::fromRgbF(1, 1, 1, float(opacity));
}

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

} // namespace IslandStyle
