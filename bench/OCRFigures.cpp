// Figures for reading text in images. First the app's memory while a 5,600 x 5,600
// screenshot is read, read in the app's own process (as before) and by the worker process
// (`snipwell --read-images`), each in a fresh child process of this one so that neither
// inherits the other's heap: resident memory idle, its peak (VmHWM) while reading, and the
// worker's own peak. Then the time one image takes (a full-screen screenshot of text and a
// small snippet), and a launch's catch-up of 200 images: its duration, the process's memory
// while it runs, and how long the main thread's event loop was ever held.
// Run from the release build: build/release/bench/ocr_figures [--memory-only]
#include "enrich/TextReader.h"
#include "platform/linux/TesseractTextRecognizer.h"
#include "platform/linux/WorkerTextRecognizer.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

const QStringList words = {u"build"_qs, u"release"_qs, u"server"_qs, u"invoice"_qs, u"meeting"_qs, u"update"_qs,
                           u"network"_qs, u"package"_qs, u"version"_qs, u"deploy"_qs, u"Thursday"_qs, u"report"_qs};

// Lines of words in a sans font on white, like a window full of text.
QByteArray textImage(int width, int height, int pixelSize, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(u"DejaVu Sans"_qs);
    font.setPixelSize(pixelSize);
    painter.setFont(font);
    const int lineHeight = pixelSize * 3 / 2;
    painter.drawText(pixelSize, lineHeight, u"Page "_qs + QString::number(seed)); // no two images alike
    for (int y = 2 * lineHeight, line = 0; y < height - pixelSize / 2; y += lineHeight, ++line) {
        QString text;
        for (int i = 0; text.size() < width / (pixelSize * 0.62); ++i)
            text += words[(seed * 7 + line * 5 + i * 3) % words.size()] + u' ';
        painter.drawText(pixelSize, y, text.trimmed());
    }
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// A 5,600 x 5,600 screen, grey, with one window of text on it: what is read is the size of
// the screen, the text only that of a window (a screen full of text takes many minutes).
QByteArray screenshot5600()
{
    QImage screen(5600, 5600, QImage::Format_RGB32);
    screen.fill(QColor(0x3c, 0x3f, 0x41));
    {
        QPainter painter(&screen);
        painter.drawImage(400, 300, QImage::fromData(textImage(1900, 1000, 18, 3)));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    screen.save(&buffer, "PNG");
    return png;
}

qint64 statusKiB(const char *field, const QString &process = u"self"_qs)
{
    QFile status(u"/proc/"_qs + process + u"/status"_qs);
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void timeReading(TesseractTextRecognizer &recognizer, const char *name, const QByteArray &image)
{
    QList<double> times;
    for (int run = 0; run < 11; ++run) {
        QElapsedTimer timer;
        timer.start();
        const Result<platform::Recognition> read = recognizer.recognize(image);
        times.append(timer.nsecsElapsed() / 1e6);
        if (run == 0)
            std::printf("%s: %lld lines read\n", name, read ? qlonglong(read.value().lines.size()) : -1LL);
    }
    std::sort(times.begin(), times.end());
    std::printf("%s: median %.1f ms, min %.1f ms, max %.1f ms (11 runs)\n", name, times[5], times.first(), times.last());
}

// In a child process: reads the PNG at the path with the recogniser of the variant and
// prints one line of figures.
int measureMemory(const QString &variant, const QString &path)
{
    std::unique_ptr<platform::TextRecognizer> recognizer;
    WorkerTextRecognizer *worker = nullptr;
    if (variant == u"in-process") {
        recognizer = std::make_unique<TesseractTextRecognizer>();
    } else {
        auto made =
            std::make_unique<WorkerTextRecognizer>(WorkerTextRecognizer::Options{.program = QStringLiteral(SNIPWELL_BIN)});
        worker = made.get();
        recognizer = std::move(made);
    }
    const qint64 idle = statusKiB("VmRSS:");
    // Resets the peak (VmHWM) to the memory resident now.
    QFile clearRefs(u"/proc/self/clear_refs"_qs);
    if (!clearRefs.open(QIODevice::WriteOnly) || clearRefs.write("5") != 1)
        std::printf("could not reset the peak memory: %s\n", qPrintable(clearRefs.errorString()));
    clearRefs.close();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray png = file.readAll(); // as the reader takes it from the store
    QElapsedTimer timer;
    timer.start();
    const Result<platform::Recognition> read = recognizer->recognize(png);
    const double seconds = timer.elapsed() / 1000.0;
    const qint64 peak = statusKiB("VmHWM:");
    QString workerFigures;
    if (worker && worker->workerPid() != 0) {
        const QString pid = QString::number(worker->workerPid());
        workerFigures = u"; the worker's own peak %1 MiB resident, %2 MiB address space"_qs
                            .arg(statusKiB("VmHWM:", pid) / 1024.0, 0, 'f', 1)
                            .arg(statusKiB("VmPeak:", pid) / 1024.0, 0, 'f', 1);
    }
    std::printf("%-10s  idle %6.1f MiB  peak %6.1f MiB  peak over idle %6.1f MiB  (%lld lines, %.1f s%s)\n",
                qPrintable(variant), idle / 1024.0, peak / 1024.0, (peak - idle) / 1024.0,
                read ? qlonglong(read.value().lines.size()) : -1LL, seconds,
                read ? qPrintable(workerFigures) : qPrintable(u", failed: "_qs + read.error().text + workerFigures));
    return read ? 0 : 1;
}

// The app's memory while a 5,600 x 5,600 screenshot of text is read, both ways side by side.
void compareMemory(const QString &self)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"screenshot.png"_qs);
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(screenshot5600());
    }
    std::printf("app memory while a 5600x5600 screenshot with a 1900x1000 window of text (%.1f MiB PNG) is read:\n",
                QFileInfo(path).size() / 1048576.0);
    for (const QString variant : {u"in-process"_qs, u"worker"_qs}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(self, {u"--measure"_qs, variant, path});
        child.waitForFinished(-1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as soon as it is known
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && qstrcmp(argv[1], "--measure") == 0) {
        QCoreApplication app(argc, argv);
        return measureMemory(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QApplication app(argc, argv);
    compareMemory(QCoreApplication::applicationFilePath());
    if (argc > 1 && qstrcmp(argv[1], "--memory-only") == 0)
        return 0;

    TesseractTextRecognizer recognizer;
    const QByteArray screenshot = textImage(1920, 1080, 18, 1);
    const QByteArray snippet = textImage(400, 200, 16, 2);
    QElapsedTimer load;
    load.start();
    (void)recognizer.recognize(snippet);
    std::printf("first image, language data loaded (%s): %.1f ms\n", qPrintable(recognizer.languages()),
                load.nsecsElapsed() / 1e6);
    timeReading(recognizer, "1920x1080 screenshot of text", screenshot);
    timeReading(recognizer, "400x200 snippet", snippet);

    // A history with 200 unread images: one full screen of text in ten, the rest snippets.
    QTemporaryDir folder;
    std::unique_ptr<Store> store = std::move(Store::open(folder.path(), 5000)).value();
    for (int i = 0; i < 200; ++i) {
        const bool large = i % 10 == 0;
        const QByteArray png = large ? textImage(1920, 1080, 18, i) : textImage(400, 200, 16, i);
        const Clip clip = Clip::make(Clip::Kind::image, std::nullopt, std::nullopt, png,
                                     large ? QSize(1920, 1080) : QSize(400, 200), std::nullopt, std::nullopt, false,
                                     QDateTime::currentDateTimeUtc().addSecs(-i));
        (void)store->add(clip, png);
    }

    const int unread = int(store->pendingOCR(TextReader::catchUpLimit).value().size());
    std::printf("history: %d unread images\n", unread);
    TesseractTextRecognizer catchUpRecognizer;
    TextReader reader(*store, catchUpRecognizer);
    int read = 0;
    reader.setOnRead([&](const Clip &) { ++read; });
    const qint64 before = statusKiB("VmRSS:");
    qint64 peak = before;
    qint64 longestStallMs = 0;
    QElapsedTimer sinceTick, total;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longestStallMs = std::max(longestStallMs, sinceTick.elapsed() - 10);
        sinceTick.restart();
        peak = std::max(peak, statusKiB("VmRSS:"));
        if (read == unread)
            app.quit();
    });
    total.start();
    sinceTick.start();
    tick.start(10);
    reader.catchUp();
    app.exec();
    std::printf("catch-up of 200 images (20 full screens, 180 snippets): %.1f s, %.0f ms per image\n", total.elapsed() / 1000.0,
                total.elapsed() / 200.0);
    std::printf("resident memory: %.1f MiB before, %.1f MiB at most while reading (sampled every 10 ms)\n",
                before / 1024.0, peak / 1024.0);
    std::printf("main thread: longest extra wait of a 10 ms timer during the catch-up: %lld ms\n",
                qlonglong(longestStallMs));
    return 0;
}
