// The windows' colours on light and dark desktops: every text colour the windows define
// reads on its background by the web's accessibility measure (4.5:1), and widgets that
// cannot take a colour from their palette's roles follow a switch between light and dark.
#include "ui/Style.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

QPalette palette(QColor window, QColor text, QColor base, QColor button, QColor highlight)
{
    QPalette made;
    made.setColor(QPalette::Window, window);
    made.setColor(QPalette::WindowText, text);
    made.setColor(QPalette::Base, base);
    made.setColor(QPalette::Text, text);
    made.setColor(QPalette::Button, button);
    made.setColor(QPalette::ButtonText, text);
    made.setColor(QPalette::Highlight, highlight);
    return made;
}

struct Theme {
    const char *name;
    QPalette palette;
};

// Light and dark palettes as desktops ship them, and the extremes.
const Theme themes[] = {
    {"light", palette(QColor(0xef, 0xf0, 0xf1), QColor(0x23, 0x26, 0x29), Qt::white, QColor(0xfc, 0xfc, 0xfc),
                      QColor(0x3d, 0xae, 0xe9))},
    {"dark", palette(QColor(0x2a, 0x2e, 0x32), QColor(0xfc, 0xfc, 0xfc), QColor(0x1b, 0x1e, 0x20),
                     QColor(0x31, 0x36, 0x3b), QColor(0x3d, 0xae, 0xe9))},
    {"light_warm", palette(QColor(0xf6, 0xf5, 0xf4), QColor(0x2e, 0x34, 0x36), Qt::white, QColor(0xed, 0xeb, 0xe9),
                           QColor(0x35, 0x84, 0xe4))},
    {"dark_grey", palette(QColor(0x35, 0x35, 0x35), QColor(0xee, 0xee, 0xee), QColor(0x2d, 0x2d, 0x2d),
                          QColor(0x45, 0x45, 0x45), QColor(0x15, 0x53, 0x9e))},
    {"black", palette(Qt::black, Qt::white, Qt::black, Qt::black, QColor(0x00, 0x00, 0x80))},
    {"white", palette(Qt::white, Qt::black, Qt::white, Qt::white, QColor(0xff, 0xff, 0x00))},
};

class StyleTest : public ::testing::Test {
protected:
    void TearDown() override { QApplication::setPalette(m_saved); }

    QPalette m_saved = QApplication::palette();
};

} // namespace

// Guards against: fixed reds that fall to about 2:1 on dark palettes, a highlight colour
// drawn as text where it barely shows, and quiet text too faint to read.
TEST_F(StyleTest, everyTextColourReadsOnItsBackgroundInLightAndDarkPalettes)
{
    for (const Theme &theme : themes) {
        const QPalette &p = theme.palette;
        QApplication::setPalette(p);
        const QColor window = p.color(QPalette::Window);
        const struct {
            const char *what;
            QColor text;
            QColor background;
        } pairs[] = {
            {"warning on window", Style::warning(p), window},
            {"warning on button", Style::warning(p, QPalette::Button), p.color(QPalette::Button)},
            {"accent on window", Style::accent(p), window},
            {"accent on base", Style::accent(p, QPalette::Base), p.color(QPalette::Base)},
            {"secondary text on window", Style::secondaryText(p), window},
            {"secondary text on base", Style::secondaryText(p, QPalette::Base), p.color(QPalette::Base)},
            {"island hint", Style::over(Style::secondary(), Style::background()), Style::background()},
            {"island button", Style::over(Style::faded(0.8), Style::background()), Style::background()},
            {"island search text", Style::foreground(), Style::background()},
        };
        for (const auto &pair : pairs) {
            EXPECT_GE(Style::contrast(pair.text, pair.background), Style::textContrast)
                << theme.name << ": " << pair.what << " " << pair.text.name().toStdString() << " on "
                << pair.background.name().toStdString();
        }
    }
}

// Guards against: a wrong measure that would pass any colour.
TEST_F(StyleTest, theContrastMeasureMatchesKnownPairs)
{
    EXPECT_NEAR(Style::contrast(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(Style::contrast(Qt::white, Qt::white), 1.0, 0.001);
    EXPECT_NEAR(Style::contrast(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    EXPECT_NEAR(Style::contrast(QColor(0xd7, 0x2d, 0x2d), QColor(0x2a, 0x2e, 0x32)), 2.8, 0.05);
}

// Guards against: the warning red turned some other colour, or made readable by going grey.
TEST_F(StyleTest, theWarningStaysRed)
{
    for (const Theme &theme : themes) {
        const QColor warning = Style::warning(theme.palette);
        EXPECT_GT(warning.red(), warning.green() + 60) << theme.name;
        EXPECT_GT(warning.red(), warning.blue() + 60) << theme.name;
    }
}

// Guards against: colours worked out once at start, which stay light-on-light after the
// desktop turns from dark to light (or the other way).
TEST_F(StyleTest, aFollowingWidgetTakesItsColourAgainWhenThePaletteChanges)
{
    const QPalette &light = themes[0].palette;
    const QPalette &dark = themes[1].palette;
    QApplication::setPalette(light);
    QWidget window;
    QLabel &label = *new QLabel(u"Can't save"_qs, &window);
    int applied = 0;
    Style::follow(&label, [&] {
        ++applied;
        QPalette palette = label.palette();
        palette.setColor(QPalette::WindowText, Style::warning(palette));
        label.setPalette(palette);
    });
    EXPECT_EQ(label.palette().color(QPalette::WindowText), Style::warning(light));

    QApplication::setPalette(dark);
    QCoreApplication::processEvents();
    EXPECT_EQ(label.palette().color(QPalette::WindowText), Style::warning(dark));
    QApplication::setPalette(light);
    QCoreApplication::processEvents();
    EXPECT_EQ(label.palette().color(QPalette::WindowText), Style::warning(light));
    EXPECT_LE(applied, 6) << "applying once per change, not in a loop";
}
