// The tray symbol following the desktop's switches between light and dark panels while the
// app runs.
#include "app/StatusMenu.h"

#include <QApplication>
#include <QPalette>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

#include <string>

namespace {

// How many pixels of the tray symbol at the size are drawn in the ink (within a few steps).
int pixelsInInk(const QSystemTrayIcon &tray, const QColor &ink)
{
    const QImage drawn = tray.icon().pixmap(QSize(22, 22), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor pixel = QColor::fromRgba(drawn.pixel(x, y));
            const int distance = std::abs(pixel.red() - ink.red()) + std::abs(pixel.green() - ink.green()) +
                                 std::abs(pixel.blue() - ink.blue());
            count += pixel.alpha() > 200 && distance <= 12 ? 1 : 0;
        }
    }
    return count;
}

} // namespace

// Guards against: a tray symbol drawn once for the palette the app started with, which
// goes dark on a dark panel when the desktop switches to its dark variant (and back).
TEST(TraySymbolTest, theSymbolIsDrawnAgainInTheTextColourOfEachNewPalette)
{
    const QPalette saved = QApplication::palette();
    QPalette light = saved;
    light.setColor(QPalette::Window, QColor(0xef, 0xf0, 0xf1));
    light.setColor(QPalette::WindowText, QColor(0x23, 0x26, 0x29));
    QPalette dark = saved;
    dark.setColor(QPalette::Window, QColor(0x2a, 0x2e, 0x32));
    // Light grey, unlike the white outline drawn round dark ink.
    dark.setColor(QPalette::WindowText, QColor(0xdf, 0xe2, 0xe5));
    QApplication::setPalette(light);

    QSystemTrayIcon tray;
    StatusMenu::followPalette(&tray);
    const QColor lightInk = light.color(QPalette::WindowText);
    const QColor darkInk = dark.color(QPalette::WindowText);
    // Drawn in the palette's ink; of the other ink, no more than a few pixels where the
    // outline and the ink blend at the edges.
    const auto expectInk = [&](const QColor &ink, const QColor &other, const std::string &when) {
        const int inInk = pixelsInInk(tray, ink);
        EXPECT_GE(inInk, 20) << when;
        EXPECT_LE(pixelsInInk(tray, other), inInk / 10) << when;
    };
    expectInk(lightInk, darkInk, "light at the start");
    for (int round = 0; round < 2; ++round) {
        QApplication::setPalette(dark);
        expectInk(darkInk, lightInk, "dark, round " + std::to_string(round));
        QApplication::setPalette(light);
        expectInk(lightInk, darkInk, "light, round " + std::to_string(round));
    }
    QApplication::setPalette(saved);
}
