// Store figures at 25,000 and 100,000 clips, side by side. Run: store_bench [SIZE...]
// Each size runs in a child process of its own (store_bench --size N), so that its memory
// figures are its own; the parent prints one column per size.
#include "BenchCorpus.h"
#include "island/IslandModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

namespace {

template <typename T>
T require(Result<T> result)
{
    if (!result)
        qFatal("store operation failed: %s", qPrintable(result.error().text));
    if constexpr (!std::is_void_v<T>)
        return std::move(result).value();
}

// Milliseconds of each of `runs` calls of work.
QList<double> timed(int runs, const std::function<void()> &work)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.append(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times;
}

double percentile(const QList<double> &sorted, double fraction)
{
    return sorted[std::min(qsizetype(fraction * double(sorted.size())), sorted.size() - 1)];
}

// A /proc/self/status figure in MiB (VmRSS, VmHWM).
double statusMiB(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qsizetype(strlen(key)) + 1).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

// Prints "name<TAB>value" lines for one history size.
void figuresAt(int size)
{
    QTemporaryDir folder;
    QElapsedTimer filling;
    filling.start();
    // One in a hundred clips is an image, with its file, its text read when it came.
    require(BenchCorpus::fill(folder.path(), size, 42, [&folder](Clip &clip, int index) {
        if (index % 100 != 0)
            return;
        clip = Clip::make(Clip::Kind::image, std::nullopt, std::nullopt, QByteArray::number(index), QSize(64, 48),
                          clip.sourceBundleID, clip.sourceName, index % 200 == 0, clip.createdAt);
        clip.imageFile = clip.id + u".png";
        clip.ocrText = u""_qs; // read long ago
        QFile file(folder.path() + u"/blobs/" + *clip.imageFile);
        if (!file.open(QIODevice::WriteOnly) || file.write(BenchCorpus::tinyPng()) < 0)
            qFatal("could not write an image file");
    }));
    std::printf("fill (s)\t%.1f\n", double(filling.elapsed()) / 1000);
    std::printf("file (MiB)\t%.1f\n", double(QFile(folder.path() + u"/snipwell.sqlite").size()) / 1048576);
    const double baseline = statusMiB("VmRSS:");

    // Opening the history and reading what the island shows first: what stands between the
    // app's start and its first capture.
    std::unique_ptr<Store> store;
    const auto islandQuery = [](const QString &search, int limit) {
        Store::Query query;
        query.search = search;
        query.limit = limit;
        query.preview = IslandModel::previewLength;
        return query;
    };
    const QList<double> opening = timed(5, [&] {
        store.reset();
        store = require(Store::open(folder.path(), size));
        require(store->list(islandQuery(QString(), IslandModel::rowCount)));
    });
    std::printf("open + first island list (ms, median)\t%.2f\n", percentile(opening, 0.5));
    // The scans for pending work the app makes as it starts.
    std::printf("start-up scans: unread images, shortcuts (ms)\t%.2f\n", percentile(timed(5, [&] {
                    require(store->pendingOCR(50));
                    require(store->clipsWithShortcuts());
                }), 0.5));

    BenchCorpus corpus(7);
    QDateTime clock = QDateTime::currentDateTimeUtc();
    // Each add trims the oldest clip: the history is at its limit.
    const QList<double> adds = timed(300, [&] {
        clock = clock.addMSecs(1);
        require(store->add(corpus.clip(clock), std::nullopt));
    });
    std::printf("capture commit (ms, median)\t%.2f\n", percentile(adds, 0.5));
    std::printf("capture commit (ms, p95)\t%.2f\n", percentile(adds, 0.95));
    std::printf("capture commit (ms, max)\t%.2f\n", adds.last());

    const QString letter = QStringLiteral("t");
    const QString words = BenchCorpus::searchWords();
    const auto median = [](const QList<double> &times) { return percentile(times, 0.5); };
    std::printf("island search \"t\" (ms)\t%.2f\n",
                median(timed(20, [&] { require(store->list(islandQuery(letter, IslandModel::searchLimit))); })));
    std::printf("island search \"%s\" (ms)\t%.2f\n", qPrintable(words),
                median(timed(20, [&] { require(store->list(islandQuery(words, IslandModel::searchLimit))); })));
    Store::Query library;
    std::printf("Library listing (ms)\t%.2f\n", median(timed(20, [&] { require(store->list(library)); })));
    library.search = letter;
    std::printf("Library search \"t\" (ms)\t%.2f\n", median(timed(20, [&] { require(store->list(library)); })));
    library.search = words;
    std::printf("Library search \"%s\" (ms)\t%.2f\n", qPrintable(words),
                median(timed(20, [&] { require(store->list(library)); })));
    std::printf("app and project counts (ms)\t%.2f\n", median(timed(20, [&] {
                    require(store->sourceApps());
                    require(store->projects());
                })));
    std::printf("memory growth over the run (MiB)\t%.1f\n", statusMiB("VmRSS:") - baseline);
    std::printf("peak memory (MiB)\t%.1f\n", statusMiB("VmHWM:"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.size() == 2 && arguments.first() == u"--size") {
        figuresAt(arguments.last().toInt());
        return 0;
    }
    if (arguments.isEmpty())
        arguments = {QStringLiteral("25000"), QStringLiteral("100000")};

    QStringList names;
    std::map<QString, QStringList> values;
    for (const QString &size : std::as_const(arguments)) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(app.applicationFilePath(), {QStringLiteral("--size"), size});
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            qFatal("the figures at %s clips failed", qPrintable(size));
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> cells = line.split('\t');
            if (cells.size() != 2)
                continue;
            const QString name = QString::fromUtf8(cells.first());
            if (!names.contains(name))
                names.append(name);
            values[name].append(QString::fromUtf8(cells.last()));
        }
    }
    std::printf("%-40s", "clips");
    for (const QString &size : std::as_const(arguments))
        std::printf("%12s", qPrintable(size));
    std::printf("\n");
    for (const QString &name : std::as_const(names)) {
        std::printf("%-40s", qPrintable(name));
        for (const QString &value : std::as_const(values[name]))
            std::printf("%12s", qPrintable(value));
        std::printf("\n");
    }
    return 0;
}
