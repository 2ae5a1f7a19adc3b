// Snipwell's own pictures: the application icon and the tray symbol on panels of either
// brightness.
#include "settings/AppIcon.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// How many pixels of the icon, drawn over the background, stand out clearly from it.
int standingOut(const QIcon &icon, int size, const QColor &background)
{
    QImage drawn(size, size, QImage::Format_RGB32);
    drawn.fill(background);
    QPainter painter(&drawn);
    icon.paint(&painter, drawn.rect());
    painter.end();
    int count = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            count += std::abs(qGray(drawn.pixel(x, y)) - qGray(background.rgb())) > 100 ? 1 : 0;
    }
    return count;
}

QPalette paletteWithText(const QColor &text)
{
    QPalette palette;
    palette.setColor(QPalette::WindowText, text);
    return palette;
}

} // namespace

// Guards against: windows without the application's icon (the resource missing from the
// build draws nothing).
TEST(AppIconTest, theApplicationIconDrawsAtEverySize)
{
    const QIcon icon = AppIcon::application();
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 48, 256})
        EXPECT_GT(standingOut(icon, size, Qt::white), size * size / 4) << size;
}

// Guards against: a tray symbol in the palette's text colour vanishing on a panel of that
// colour (dark text on a dark panel, light text on a light one).
TEST(AppIconTest, theTraySymbolReadsOnLightAndDarkPanelsWhateverThePalette)
{
    struct Case {
        const char *name;
        QColor text;
    };
    const Case palettes[] = {{"light_theme", QColor(0x24, 0x1f, 0x31)}, {"dark_theme", QColor(0xf6, 0xf5, 0xf4)}};
    const QColor panels[] = {QColor(Qt::white), QColor(0x30, 0x30, 0x30), QColor(Qt::black)};
    for (const Case &c : palettes) {
        const QIcon tray = AppIcon::tray(paletteWithText(c.text));
        for (const QColor &panel : panels) {
            for (const int size : {16, 22, 32})
                EXPECT_GE(standingOut(tray, size, panel), size * 2)
                    << c.name << " on " << panel.name().toStdString() << " at " << size;
        }
    }
}
