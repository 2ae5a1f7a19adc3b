// Figures for the Library window over a history of 25,000 clips (or as many as the first
// argument says) whose latest 1,000 hold 300 images: opening it the first time and again, a
// keystroke in the search field (a one-letter search too), scrolling through the whole list
// while thumbnails decode, End, a store write while it is open, a capture's commit with the
// window hidden and shown, a 20 MB text in the detail, and the process's memory. Each time is
// the work on the main thread up to a drawn frame (the window or list rendered). Runs offscreen.
// Run from the release build: build/release/bench/library_figures [clips]
#include "core/Log.h"
#include "ui/Thumbnails.h"
#include "library/ClipDetail.h"
#include "library/LibraryView.h"
#include "library/LibraryWindow.h"

#include "BenchCorpus.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int listed = 1000;
constexpr int scrollSteps = 400;

QByteArray screenshotPng()
{
    QImage image(1920, 1080, QImage::Format_RGB32);
    image.fill(QColor(0x241f31));
    QPainter painter(&image);
    for (int i = 0; i < 40; ++i)
        painter.fillRect(QRect(40 + i * 45, 60 + (i * 37) % 900, 400, 120), QColor::fromHsv(i * 9, 120, 230));
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

qint64 residentKiB()
{
    QFile status(u"/proc/self/status"_qs);
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

double ms(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Lets queued work run, then draws what the widget shows now: one frame.
double frame(QWidget *widget)
{
    QElapsedTimer timer;
    timer.start();
    QCoreApplication::processEvents();
    widget->grab();
    return ms(timer);
}

void printSpread(const char *what, QList<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%-58s median %6.1f ms, max %6.1f ms (%lld samples)\n", what, times.at(times.size() / 2), times.last(),
                qlonglong(times.size()));
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", (home.path() + u"/config").toUtf8());
    qputenv("XDG_STATE_HOME", (home.path() + u"/state").toUtf8());
    QApplication app(argc, argv);
    const int historySize = argc > 1 ? QByteArray(argv[1]).toInt() : 25000;

    const QString folder = home.path() + u"/data";
    // Three in ten of the latest 1,000 clips are screenshots with their own image file.
    QStringList imageFiles;
    const Result<void> filled = BenchCorpus::fill(folder, historySize, 42, [&](Clip &clip, int index) {
        if (index < historySize - listed || index % 10 >= 3)
            return;
        clip.kind = Clip::Kind::image;
        clip.text.reset();
        clip.imageFile = clip.id + u".png";
        clip.imageWidth = 1920;
        clip.imageHeight = 1080;
        clip.isScreenshot = true;
        imageFiles.append(*clip.imageFile);
    });
    if (!filled) {
        std::fprintf(stderr, "fill failed: %s\n", qPrintable(filled.error().text));
        return 1;
    }
    Result<std::unique_ptr<Store>> opened = Store::open(folder, historySize);
    if (!opened) {
        std::fprintf(stderr, "open failed: %s\n", qPrintable(opened.error().text));
        return 1;
    }
    Store &store = *opened.value();
    const QByteArray png = screenshotPng();
    for (const QString &name : imageFiles) {
        QFile file(store.blobsDirectory() + u'/' + name);
        file.open(QIODevice::WriteOnly);
        file.write(png);
    }
    std::printf("history: %d clips, %lld screenshots of 1920 x 1080 among the latest %d\n\n", historySize,
                qlonglong(imageFiles.size()), listed);

    const LibraryActions actions{
        .paste = [](const Clip &) {},
        .copy = [](const Clip &) {},
        .queue = [](const QList<Clip> &) {},
        .togglePin = [](const Clip &) {},
        .remove = [](const QList<Clip> &) {},
        .setShortcut = [](const Clip &, const std::optional<KeyCombo> &) {},
        .sendToAgent = [](const Clip &, const VelvixLink::Agent &) {},
    };
    const qint64 before = residentKiB();
    QElapsedTimer timer;
    timer.start();
    LibraryWindow library(store, actions);
    const double modelMs = ms(timer);
    library.show();
    library.window()->grab();
    const double firstOpen = ms(timer);
    std::printf("%-58s %6.1f ms (the model's first listing %.1f ms)\n", "open the first time, to a drawn window",
                firstOpen, modelMs);

    QList<double> again;
    for (int i = 0; i < 10; ++i) {
        library.hide();
        QCoreApplication::processEvents();
        timer.restart();
        library.show();
        library.window()->grab();
        again.append(ms(timer));
    }
    printSpread("open again, to a drawn window", again);

    QListView *list = library.view()->list();
    QLineEdit *search = library.view()->searchField();
    QList<double> keystrokes;
    for (const QString &word : {u"server"_qs, u"deploy"_qs, u"meeting"_qs}) {
        for (const QChar c : word) {
            timer.restart();
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(search, &press);
            list->viewport()->grab();
            keystrokes.append(ms(timer));
        }
        search->clear();
        QCoreApplication::processEvents();
    }
    printSpread("a keystroke in the search field, to the drawn list", keystrokes);
    QList<double> oneLetter;
    for (const QChar c : u"tsdmc"_qs) {
        timer.restart();
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(search, &press);
        list->viewport()->grab();
        oneLetter.append(ms(timer));
        search->clear();
        QCoreApplication::processEvents();
    }
    printSpread("  a one-letter search (first keystroke), to the drawn list", oneLetter);
    QList<double> listings;
    for (const QString &word : {u"server"_qs, u"deploy"_qs, u"meeting"_qs}) {
        for (qsizetype typed = 1; typed <= word.size(); ++typed) {
            Store::Query query;
            query.search = word.left(typed);
            timer.restart();
            (void)store.list(query);
            listings.append(ms(timer));
        }
    }
    printSpread("  of which the store's listing for the same texts", listings);

    // Dragging the scroll bar from the top to the bottom of the whole list in even steps
    // while the thumbnails decode off the main thread; each step is one frame.
    QList<double> steps;
    QScrollBar *bar = list->verticalScrollBar();
    const int rows = list->model()->rowCount();
    qint64 lowest = residentKiB(), highest = lowest;
    const int step = std::max(list->viewport()->height() / 2, bar->maximum() / scrollSteps);
    for (int value = 0; value <= bar->maximum(); value += step) {
        bar->setValue(value);
        timer.restart();
        list->viewport()->grab();
        QCoreApplication::processEvents();
        steps.append(ms(timer));
        lowest = std::min(lowest, residentKiB());
        highest = std::max(highest, residentKiB());
    }
    Thumbnails::shared().waitForDecodes();
    std::printf("the list has %d rows\n", rows);
    printSpread("dragging the scroll bar top to bottom, thumbnails decoding", steps);
    std::printf("  resident memory while scrolling: %lld to %lld MiB\n", qlonglong(lowest / 1024), qlonglong(highest / 1024));
    steps.clear();
    for (int value = bar->maximum(); value >= 0; value -= step) {
        bar->setValue(value);
        steps.append(frame(list->viewport()));
    }
    printSpread("scrolling back, thumbnails decoded", steps);
    list->setFocus();
    QList<double> ends;
    for (int i = 0; i < 5; ++i) {
        for (const Qt::Key key : {Qt::Key_End, Qt::Key_Home}) {
            timer.restart();
            QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
            QCoreApplication::sendEvent(list, &press);
            list->viewport()->grab();
            if (key == Qt::Key_End)
                ends.append(ms(timer));
        }
    }
    const QModelIndex last = list->model()->index(list->model()->rowCount() - 1, 0);
    printSpread("Ctrl+End to the oldest clip drawn", ends);
    std::printf("  the last row: %s\n", qPrintable(last.data().toString().left(40)));

    QList<double> writes, deliveries;
    BenchCorpus corpus(7);
    for (int i = 0; i < 20; ++i) {
        timer.restart();
        (void)store.add(corpus.clip(QDateTime::currentDateTimeUtc()), std::nullopt);
        writes.append(ms(timer));
        deliveries.append(frame(list->viewport()));
    }
    printSpread("a store write while open: the write and re-reads", writes);
    printSpread("  then the list and counts taken and drawn", deliveries);

    // A capture's commit and whatever the views then do until the event loop is idle, with
    // the Library shown and hidden.
    for (const bool shown : {true, false}) {
        if (!shown) {
            library.hide();
            QCoreApplication::processEvents();
        }
        QList<double> captures;
        for (int i = 0; i < 20; ++i) {
            timer.restart();
            (void)store.add(corpus.clip(QDateTime::currentDateTimeUtc()), std::nullopt);
            QCoreApplication::processEvents();
            if (shown)
                list->viewport()->grab();
            captures.append(ms(timer));
        }
        printSpread(shown ? "a capture's commit and views' work, Library shown" : "a capture's commit and views' work, Library hidden",
                    captures);
    }
    QList<double> bare;
    for (int i = 0; i < 20; ++i) {
        timer.restart();
        (void)store.add(corpus.clip(QDateTime::currentDateTimeUtc()), std::nullopt);
        bare.append(ms(timer));
        QCoreApplication::processEvents();
    }
    printSpread("  the commit alone", bare);

    std::printf("\nresident memory: %lld MiB before the Library, %lld MiB after opening it and scrolling "
                "through %d rows\nthumbnail cache: %.1f MiB held (bound %lld MiB)\n",
                qlonglong(before / 1024), qlonglong(residentKiB() / 1024), rows,
                double(Thumbnails::shared().cachedBytes()) / (1024 * 1024),
                qlonglong(Thumbnails::cacheBytes / (1024 * 1024)));

    Clip huge = Clip::make(Clip::Kind::text, QString(20 * 1024 * 1024, u'x').replace(4096, 1, u'\n'), std::nullopt,
                           std::nullopt, std::nullopt, std::nullopt, std::nullopt, false, QDateTime::currentDateTimeUtc());
    timer.restart();
    library.view()->detail()->setClip(huge, {});
    library.view()->detail()->grab();
    std::printf("%-58s %6.1f ms\n", "a 20 MB text (one line) in the detail, to a drawn pane", ms(timer));

    return 0;
}
