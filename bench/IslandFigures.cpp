// island_figures: how fast the island opens and follows typing over a history of 25,000
// clips (or as many as the first argument says; four 4K screenshots among the latest), what
// a capture's commit costs with the island open and closed, and what it costs in memory.
// Prints figures; asserts nothing. Runs on Qt's offscreen platform unless QT_QPA_PLATFORM
// says otherwise. With --captures-only after the count, only the captures are measured
// (for a profiler).
#include "BenchCorpus.h"
#include "capture/Monitor.h"
#include "island/Island.h"
#include "island/IslandPanel.h"
#include "island/IslandView.h"
#include "ui/Thumbnails.h"
#include "platform/Services.h"
#include "platform/fake/FakeKeyPoster.h"
#include "platform/fake/FakeKeyboardLayout.h"
#include "platform/fake/FakePanelHost.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeWorkspace.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace {

long residentKiB()
{
    QFile status(u"/proc/self/status"_qs);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

QByteArray screenshotPng(int shade)
{
    QImage image(3840, 2160, QImage::Format_RGB32);
    image.fill(QColor(shade, 80, 120));
    QPainter(&image).fillRect(400, 300, 2000, 1200, Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void report(const char *what, QList<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s median %6.2f ms  p90 %6.2f ms  max %6.2f ms  (%lld runs)\n", what, ms[ms.size() / 2],
                ms[ms.size() * 9 / 10], ms.last(), static_cast<long long>(ms.size()));
}

double elapsedMs(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const int clips = argc > 1 ? QByteArray(argv[1]).toInt() : 25000;
    // Only the captures' figures, for a profiler's record of them.
    const bool capturesOnly = argc > 2 && QByteArray(argv[2]) == "--captures-only";
    if (const Result<void> filled = BenchCorpus::fill(folder.path(), clips); !filled) {
        std::fprintf(stderr, "fill failed: %s\n", qPrintable(filled.error().text));
        return 1;
    }
    std::unique_ptr<Store> store = std::move(Store::open(folder.path(), clips)).value();
    for (int i = 0; i < 4; ++i) {
        const QByteArray png = screenshotPng(40 * i);
        (void)store->add(Clip::make(Clip::Kind::image, std::nullopt, std::nullopt, png, QSize(3840, 2160),
                                    std::nullopt, std::nullopt, true, QDateTime::currentDateTimeUtc()),
                         png);
    }

    platform::FakePasteboard pasteboard;
    platform::FakeWorkspace workspace;
    platform::FakeKeyPoster poster;
    platform::FakeKeyboardLayout layout;
    platform::FakePanelHost panelHost;
    platform::Services services;
    services.pasteboard = &pasteboard;
    services.clipboardReader = &pasteboard;
    services.workspace = &workspace;
    services.keyPoster = &poster;
    services.permissions = &poster;
    services.keyboardLayout = &layout;
    services.panelHost = &panelHost;
    platform::install(services);
    Monitor monitor(pasteboard, pasteboard, workspace, *store);

    std::printf("history: %d clips, the latest with four 3840x2160 screenshots\n", store->count().value());
    const long before = residentKiB();
    Island island(*store, monitor);
    const long created = residentKiB();

    if (capturesOnly) {
        island.toggle();
        (void)island.panel()->grab();
        Thumbnails::shared().waitForDecodes();
    }
    // The first frame: from the shortcut's command to the panel drawn with its rows.
    QList<double> first;
    QList<double> again;
    for (int run = 0; run < (capturesOnly ? 0 : 101); ++run) {
        QElapsedTimer timer;
        timer.start();
        island.toggle();
        (void)island.panel()->grab();
        (run == 0 ? first : again).append(elapsedMs(timer));
        if (run == 0) {
            Thumbnails::shared().waitForDecodes();
            std::printf("resident memory: %ld KiB before the island, %ld KiB created, %ld KiB after the first "
                        "opening (thumbnails decoded)\n",
                        before, created, residentKiB());
        }
        island.toggle();
        QCoreApplication::processEvents();
    }
    if (!capturesOnly) {
        report("open to first frame, first time", first);
        report("open to first frame, again", again);
    }
    std::printf("resident memory after 101 openings: %ld KiB; thumbnails cached: %lld KiB\n", residentKiB(),
                static_cast<long long>(Thumbnails::shared().cachedBytes() / 1024));

    // Each keystroke in the search field to the list drawn again.
    if (!capturesOnly)
        island.toggle();
    QLineEdit *field = island.view()->searchField();
    const QString typed = BenchCorpus::searchWords();
    QList<QList<double>> byLength(typed.size());
    QList<double> keystrokes;
    for (int round = 0; round < (capturesOnly ? 0 : 10); ++round) {
        field->clear();
        island.model().setQuery(QString());
        for (qsizetype i = 0; i < typed.size(); ++i) {
            QElapsedTimer timer;
            timer.start();
            QTest::keyClick(field, typed.at(i).toLatin1());
            (void)island.view()->list()->viewport()->grab();
            keystrokes.append(elapsedMs(timer));
            byLength[i].append(keystrokes.last());
        }
    }
    if (!capturesOnly)
        report("keystroke to redrawn list", keystrokes);
    for (qsizetype i = 0; i < (capturesOnly ? 0 : typed.size()); ++i) {
        const QByteArray label = "  after typing \"" + typed.left(i + 1).toUtf8() + '"';
        report(label.constData(), byLength[i]);
    }
    // A capture's commit and whatever the island then does until the event loop is idle.
    BenchCorpus corpus(7);
    field->clear();
    for (const bool open : {true, false}) {
        if (!open)
            island.close();
        QCoreApplication::processEvents();
        QList<double> captures;
        for (int i = 0; i < 30; ++i) {
            QElapsedTimer timer;
            timer.start();
            (void)store->add(corpus.clip(QDateTime::currentDateTimeUtc()), std::nullopt);
            QCoreApplication::processEvents();
            if (open)
                (void)island.view()->list()->viewport()->grab();
            captures.append(elapsedMs(timer));
        }
        report(open ? "capture commit + island's work, open" : "capture commit + island's work, closed", captures);
    }
    QList<double> bare;
    for (int i = 0; i < 30; ++i) {
        QElapsedTimer timer;
        timer.start();
        (void)store->add(corpus.clip(QDateTime::currentDateTimeUtc()), std::nullopt);
        bare.append(elapsedMs(timer));
        QCoreApplication::processEvents();
    }
    report("  the commit alone", bare);
    platform::install({});
    return 0;
}
