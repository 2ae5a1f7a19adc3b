// Writes a small, varied history for looking at the windows: snipwell_demo_history.
// Uses the data, config and applications folders of the environment it runs in (a private
// HOME), so the app started there afterwards shows texts, a link, a long multi-line text, a
// titled image, a screenshot, a files clip, a pinned clip, a clip from a Velvix pane and a
// queued clip, with app icons from desktop entries it writes too.
#include "core/Prefs.h"
#include "store/Store.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>

namespace {

// The id does double duty: installEntry names the icon and desktop files after it, and the clips
// carry it as their source, so the two can be matched. The colour is used only for the drawn icon.
struct App {
    QString id;
    QString name;
    QColor color;
};

const App editor{u"org.gnome.TextEditor"_qs, u"Text Editor"_qs, QColor(0x3584e4)};
const App browser{u"firefox-esr"_qs, u"Firefox ESR"_qs, QColor(0xe66100)};
const App files{u"org.gnome.Nautilus"_qs, u"Files"_qs, QColor(0x33d17a)};
const App velvix{u"net.brindlecove.velvix"_qs, u"Velvix"_qs, QColor(0x9141ac)};

// A desktop entry with a round icon of the app's colour, so rows show real icons.
void installEntry(const App &app)
{
    // The folder comes from the environment, so the caller decides where the entries land. mkpath
    // also creates missing parents and is content when the folder already exists.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/applications";
    QDir().mkpath(folder);
    QImage icon(64, 64, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; clearing them keeps the corners outside the rounded
    // shape see-through.
    icon.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is saved below.
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(app.color);
        painter.setPen(Qt::NoPen);
        // A 4 pixel margin on each side: 4 + 56 = 60 of the 64 pixels.
        painter.drawRoundedRect(QRectF(4, 4, 56, 56), 14, 14);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(34);
        font.setBold(true);
        painter.setFont(font);
        // The first letter tells the icons apart, "T" for Text Editor.
        painter.drawText(icon.rect(), Qt::AlignCenter, app.name.left(1));
    }
    const QString iconPath = folder + u'/' + app.id + u".png";
    icon.save(iconPath);
    QFile entry(folder + u'/' + app.id + u".desktop");
    if (entry.open(QIODevice::WriteOnly)) {
        // Icon is an absolute path, so no icon theme has to know the name. The command true does
        // nothing and exits successfully, so launching an entry is harmless.
        entry.write("[Desktop Entry]\nType=Application\nName=" + app.name.toUtf8() + "\nExec=true\nIcon=" +
                    iconPath.toUtf8() + "\n");
    }
}

// Encodes in memory: the buffer writes straight into the array that is returned.
QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage chart()
{
    QImage image(800, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const int heights[] = {180, 260, 220, 340, 400};
    // Bars are 90 wide, start 140 apart and stand on y = 460. The last one (i = 4) starts at x =
    // 640 and, being 400 high, reaches up to y = 60, inside the 800 x 500 picture.
    for (int i = 0; i < 5; ++i)
        painter.fillRect(QRect(80 + i * 140, 460 - heights[i], 90, heights[i]), QColor(0x3584e4));
    painter.setPen(QPen(Qt::black, 3));
    painter.drawLine(60, 460, 760, 460);
    return image;
}

QImage screenshot()
{
    QImage image(1280, 800, QImage::Format_RGB32);
    image.fill(QColor(0x241f31));
    QPainter painter(&image);
    painter.fillRect(QRect(120, 90, 700, 480), QColor(0xdeddda));
    painter.fillRect(QRect(120, 90, 700, 36), QColor(0x9a9996));
    // Painted last so that it overlaps the first window, from x = 560 to 820 and y = 300 to 570,
    // as stacked windows do.
    painter.fillRect(QRect(560, 300, 600, 400), QColor(0xf6f5f4));
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to exist before installEntry draws text, since fonts need a running QGuiApplication.
    QGuiApplication app(argc, argv);
    Result<std::unique_ptr<Store>> opened = Store::open(Store::defaultDirectory(), 5000);
    if (!opened) {
        std::fprintf(stderr, "open failed: %s\n", qPrintable(opened.error().text));
        return 1;
    }
    // Only a reference: opened keeps owning the store and must live until the end of main.
    Store &store = *opened.value();
    for (const App &known : {editor, browser, files, velvix})
        installEntry(known);

    // The clips are dated two minutes apart from an hour ago. The 25 calls of add below cover 50
    // minutes, so the newest is ten minutes old; more than 30 calls would date clips in the
    // future.
    QDateTime time = QDateTime::currentDateTimeUtc().addSecs(-3600);
    auto add = [&](Clip clip, const std::optional<QByteArray> &image = std::nullopt) {
        time = time.addSecs(120);
        // Overrides the time given to Clip::make, so the order of the add calls alone sets the
        // order in time. The clip is a copy, so the caller's own stays as it was.
        clip.createdAt = clip.lastUsedAt = time;
        const Result<Store::Added> added = store.add(clip, image);
        if (!added) {
            std::fprintf(stderr, "add failed: %s\n", qPrintable(added.error().text));
            std::exit(1);
        }
        // Callers need the clip as the store returned it, because its id is what the later setters
        // and the paste queue take. A failed add has already ended the program, so there is a
        // value here.
        return added.value().clip;
    };
    // Builds a clip without storing it, which leaves room to set further fields before add.
    auto text = [&](const QString &words, const App &from) {
        return Clip::make(Clip::Kind::text, words, std::nullopt, std::nullopt, std::nullopt, from.id, from.name, false,
                          time);
    };

    // Older notes, enough that one search matches more than the island's nine rows.
    for (int step = 1; step <= 14; ++step)
        add(text(u"Release checklist, step %1: tag, build and announce"_qs.arg(step), editor));
    // Copied from a web page: the formatting comes along.
    Clip agenda = text(u"Quarterly review agenda\nGoals, numbers and next steps for the team"_qs, browser);
    // Set beside the plain words, which stay in place as the clip's text.
    agenda.html = u"<h2>Quarterly review agenda</h2><p><b>Goals</b>, numbers and <i>next steps</i> for the team</p>"_qs;
    add(agenda);
    const Clip pinned = add(text(u"ssh deploy@staging.example.org"_qs, editor));
    (void)store.setPinned(pinned.id, true);
    add(text(u"The quick brown fox jumps over the lazy dog"_qs, editor));
    const Clip queued = add(text(u"Thanks for the review! I pushed the fixes."_qs, browser));
    // A files clip keeps its paths in the text, one per line; the folder is written with a
    // trailing slash.
    add(Clip::make(Clip::Kind::files, u"/home/sam/Documents/report.pdf\n/home/sam/Pictures/holiday/"_qs, std::nullopt,
                   std::nullopt, std::nullopt, files.id, files.name, false, time));
    const QByteArray chartPng = png(chart());
    // The size is stated by hand and has to match what chart() draws. The same PNG bytes go to the
    // clip and to add, so the picture is encoded once.
    const Clip titled = add(Clip::make(Clip::Kind::image, std::nullopt, std::nullopt, chartPng, QSize(800, 500),
                                       browser.id, browser.name, false, time),
                            chartPng);
    (void)store.setAI(titled.id, u"Quarterly sales chart"_qs, u"sales chart bars"_qs);
    (void)store.setOCRText(titled.id, QString());
    add(text(u"fn main() {\n    let greeting = \"hello\";\n    println!(\"{greeting}, world\");\n}\n"_qs, editor));
    const QByteArray shotPng = png(screenshot());
    // No source app is given here, unlike the other clips, and this is the one clip made with the
    // flag before the time set to true.
    const Clip shot = add(Clip::make(Clip::Kind::image, std::nullopt, std::nullopt, shotPng, QSize(1280, 800),
                                     std::nullopt, std::nullopt, true, time),
                          shotPng);
    (void)store.setOCRText(shot.id, u"Display settings\nResolution 1280 x 800\nScale 100 %\nNight light off"_qs);
    Clip fromPane = text(u"npm run test -- --watch"_qs, velvix);
    fromPane.sourceDetail = u"api"_qs;
    fromPane.project = u"shop"_qs;
    add(fromPane);
    add(text(u"https://example.org/docs/getting-started"_qs, browser));
    add(text(u"Meeting notes: ship the beta on Friday, then plan the launch post"_qs, editor));

    // The queue is written through Prefs rather than the store and refers to the clip by id, so
    // the clip must have been added first.
    Prefs::setPasteQueue({queued.id});
    std::printf("wrote %d clips\n", store.count().value());
    return 0;
}
