// Saves what the X screen shows as a PNG: snipwell_screen_grab OUT.png [X Y WIDTH HEIGHT]
// (the area in the screen's pixels; the whole screen without one). For the screenshots
// script and for looking at windows under test.
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1 && args.size() != 5) {
        std::fprintf(stderr, "usage: snipwell_screen_grab OUT.png [X Y WIDTH HEIGHT]\n");
        return 2;
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    QPixmap shot = screen->grabWindow(0);
    if (args.size() == 5)
        shot = shot.copy(args[1].toInt(), args[2].toInt(), args[3].toInt(), args[4].toInt());
    if (!shot.save(args[0], "PNG")) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(args[0]));
        return 1;
    }
    return 0;
}
