// Store figures at 25,000 and 100,000 clips, side by side.
// Run: store_bench [--against OTHER_STORE_BENCH] [SIZE...]
// Each size runs in a child process of its own (store_bench --size N), so that its memory
// figures are its own; the parent prints one column per size, or, against another build of
// this bench (the code before a change), two: that build's and this one's.
#include "BenchCorpus.h"
#include "island/IslandModel.h"
#include "store/ClipPages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include <time.h>

namespace {

// The schema steps of a history made before word starts had prefix indexes.
constexpr int stepsBeforePrefixIndexes = 10;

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

// The calling thread's processor time so far, in milliseconds.
double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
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

// A figure of the history's file, in MiB: the full-text index's own data (its lists and
// prefix lists), or the free pages (left by a rebuilt index, filled again by later writes).
double fileMiB(const QString &folder, const char *sql)
{
    std::unique_ptr<Database> database = require(Database::open(folder + u"/snipwell.sqlite", 5000));
    return double(require(database->read<qint64>(
               [&](Connection &connection) { return connection.integer(QString::fromUtf8(sql)); }))) /
           1048576;
}

// Prints "name<TAB>value" lines for one history size.
void figuresAt(int size)
{
    QTemporaryDir folder;
    const QString file = folder.path() + u"/snipwell.sqlite";
    QElapsedTimer filling;
    filling.start();
    // One in a hundred clips is an image, with its file, its text read when it came. The
    // history is made as the version before prefix indexes made it, and opening it brings it
    // up to date.
    require(BenchCorpus::fill(
        folder.path(), size, 42,
        [&folder](Clip &clip, int index) {
            if (index % 100 != 0)
                return;
            clip = Clip::make(Clip::Kind::image, std::nullopt, std::nullopt, QByteArray::number(index), QSize(64, 48),
                              clip.sourceBundleID, clip.sourceName, index % 200 == 0, clip.createdAt);
            clip.imageFile = clip.id + u".png";
            clip.ocrText = u""_qs; // read long ago
            QFile image(folder.path() + u"/blobs/" + *clip.imageFile);
            if (!image.open(QIODevice::WriteOnly) || image.write(BenchCorpus::tinyPng()) < 0)
                qFatal("could not write an image file");
        },
        stepsBeforePrefixIndexes));
    std::printf("fill (s)\t%.1f\n", double(filling.elapsed()) / 1000);
    std::printf("file as made by v10 (MiB)\t%.1f\n", double(QFile(file).size()) / 1048576);
    QElapsedTimer migrating;
    migrating.start();
    require(Store::open(folder.path(), size));
    std::printf("first open, schema steps after v10 (s)\t%.2f\n", double(migrating.elapsed()) / 1000);
    std::printf("file (MiB)\t%.1f\n", double(QFile(file).size()) / 1048576);
    std::printf("full-text index (MiB)\t%.1f\n", fileMiB(folder.path(), "SELECT sum(length(block)) FROM clip_fts_data"));
    std::printf("free pages in the file (MiB)\t%.1f\n",
                fileMiB(folder.path(), "SELECT freelist_count * page_size FROM pragma_freelist_count, pragma_page_size"));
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
    // Each add trims the oldest clip: the history is at its limit. The processor time is the
    // database's own work, without the waits for the disk and for other processes.
    QList<double> processor;
    const QList<double> adds = timed(300, [&] {
        clock = clock.addMSecs(1);
        const Clip clip = corpus.clip(clock);
        const double before = threadMilliseconds();
        require(store->add(clip, std::nullopt));
        processor.append(threadMilliseconds() - before);
    });
    std::sort(processor.begin(), processor.end());
    std::printf("capture commit (ms, median)\t%.2f\n", percentile(adds, 0.5));
    std::printf("capture commit (ms, p95)\t%.2f\n", percentile(adds, 0.95));
    std::printf("capture commit (ms, max)\t%.2f\n", adds.last());
    std::printf("capture commit, processor (ms, median)\t%.2f\n", percentile(processor, 0.5));
    std::printf("capture commit, processor (ms, p95)\t%.2f\n", percentile(processor, 0.95));

    const auto median = [](const QList<double> &times) { return percentile(times, 0.5); };
    const QString searches[] = {QString(), BenchCorpus::searchLetter(), BenchCorpus::searchTwoLetters(),
                                BenchCorpus::searchWords()};
    const auto named = [](const QString &search) {
        return search.isEmpty() ? QStringLiteral("no words") : u'"' + search + u'"';
    };
    // The island's search: its first 50 rows, previews only.
    for (const QString &search : searches) {
        if (search.isEmpty())
            continue;
        std::printf("island search %s (ms)\t%.2f\n", qPrintable(named(search)), median(timed(20, [&] {
                        require(store->list(islandQuery(search, IslandModel::searchLimit)));
                    })));
    }
    // What the Library reads for a keystroke: the listing counted up to 1,000 rows and its
    // first page of 64.
    for (const QString &search : searches) {
        Store::Query library;
        library.search = search;
        std::printf("Library page, %s (ms)\t%.2f\n", qPrintable(named(search)), median(timed(20, [&] {
                        const ClipPages pages(*store, library);
                        require(pages.count(1000));
                        require(pages.at(0, 64, false));
                    })));
    }
    // The same with a filter that keeps few clips (images, one in a hundred).
    Store::Query images;
    images.filter = Store::Query::Filter::images;
    images.search = BenchCorpus::searchLetter();
    std::printf("Library page, images, %s (ms)\t%.2f\n", qPrintable(named(images.search)), median(timed(20, [&] {
                    const ClipPages pages(*store, images);
                    require(pages.count(1000));
                    require(pages.at(0, 64, false));
                })));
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
    // Another build of this bench (an older version's code) runs beside this one, size by size.
    QString other;
    if (arguments.size() >= 2 && arguments.first() == u"--against") {
        other = arguments.at(1);
        arguments = arguments.mid(2);
    }
    if (arguments.isEmpty())
        arguments = {QStringLiteral("25000"), QStringLiteral("100000")};

    QStringList columns;
    QStringList names;
    std::map<std::pair<QString, qsizetype>, QString> values;
    for (const QString &size : std::as_const(arguments)) {
        for (const QString &program : {other, app.applicationFilePath()}) {
            if (program.isEmpty())
                continue;
            const qsizetype column = columns.size();
            columns.append(other.isEmpty() ? size : size + (program == other ? u" old" : u" new"));
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(program, {QStringLiteral("--size"), size});
            if (!child.waitForFinished(-1) || child.exitCode() != 0)
                qFatal("the figures at %s clips failed", qPrintable(size));
            for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
                const QList<QByteArray> cells = line.split('\t');
                if (cells.size() != 2)
                    continue;
                const QString name = QString::fromUtf8(cells.first());
                if (!names.contains(name))
                    names.append(name);
                values[{name, column}] = QString::fromUtf8(cells.last());
            }
        }
    }
    std::printf("%-48s", "clips");
    for (const QString &column : std::as_const(columns))
        std::printf("%13s", qPrintable(column));
    std::printf("\n");
    for (const QString &name : std::as_const(names)) {
        std::printf("%-48s", qPrintable(name));
        for (qsizetype column = 0; column < columns.size(); ++column) {
            const auto value = values.find({name, column});
            std::printf("%13s", value == values.end() ? "-" : qPrintable(value->second));
        }
        std::printf("\n");
    }
    return 0;
}
