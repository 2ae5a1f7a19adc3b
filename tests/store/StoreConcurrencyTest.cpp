/*
 * Puts one store folder under real contention, from two threads, from a second process and from a
 * writer killed midway, and checks what is left in it. Writers add clips with distinct texts, and
 * the final count tells whether any were lost. Where a test needs more than the store offers, it
 * opens the database file directly, to hold the write lock or to run SQLite's own checks. Each
 * writer must be joined or finished before the counts are read.
 */
#include "StoreFixture.h"

#include <QElapsedTimer>
#include <QProcess>

#include <csignal>
#include <thread>

namespace {

// The running number makes each text distinct for a given prefix, so the expected total does not
// depend on how repeated content is treated. A failed ASSERT leaves only this function; the
// calling test goes on to its count.
void addMany(Store &store, const QString &prefix, int count)
{
    for (int i = 0; i < count; ++i) {
        const Clip clip = Clip::make(Clip::Kind::text, prefix + u' ' + QString::number(i), std::nullopt, std::nullopt,
                                     std::nullopt, std::nullopt, std::nullopt, false,
                                     QDateTime::currentDateTimeUtc());
        const Result<Store::Added> added = store.add(clip, std::nullopt);
        ASSERT_TRUE(added.ok()) << qPrintable(added.error().text);
    }
}

// ASSERT needs a void function, so a failed open is recorded with EXPECT and the caller gets null.
std::unique_ptr<Store> openStore(const QString &folder)
{
    Result<std::unique_ptr<Store>> store = Store::open(folder, 25000);
    EXPECT_TRUE(store.ok()) << qPrintable(store.ok() ? QString() : store.error().text);
    return store.ok() ? std::move(store).value() : nullptr;
}

// The caller owns the process, since it has to wait for it or kill it later.
void startHelper(QProcess &helper, const QString &folder, int count, const QString &prefix)
{
    helper.start(QStringLiteral(SNIPWELL_TEST_HELPER),
                 {QStringLiteral("add"), folder, QString::number(count), prefix});
    ASSERT_TRUE(helper.waitForStarted());
}

} // namespace

// Guards against: writes lost or failing when two connections share the folder.
TEST(StoreConcurrency, twoStoresInOneProcessLoseNoClip)
{
    // Declared before the stores so that it is destroyed after them, once they no longer use the
    // folder.
    QTemporaryDir folder;
    std::unique_ptr<Store> first = openStore(folder.path());
    std::unique_ptr<Store> second = openStore(folder.path());
    // Each store is used by one thread only, so the two meet at the database file and not inside a
    // shared object.
    std::thread other([&] { addMany(*second, QStringLiteral("second"), 300); });
    addMany(*first, QStringLiteral("first"), 300);
    other.join();
    EXPECT_EQ(first->count().value(), 600);
}

TEST(StoreConcurrency, twoProcessesLoseNoClip)
{
    QTemporaryDir folder;
    std::unique_ptr<Store> store = openStore(folder.path());
    QProcess helper;
    startHelper(helper, folder.path(), 300, QStringLiteral("helper"));
    addMany(*store, QStringLiteral("test"), 300);
    // The helper must have ended before the count, or clips still on their way would look lost.
    ASSERT_TRUE(helper.waitForFinished(60000));
    EXPECT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().constData();
    EXPECT_EQ(store->count().value(), 600);
}

// Guards against: giving up at once on a locked database, or waiting forever.
TEST(StoreConcurrency, busyOnlyAfterTheFiveSecondTimeout)
{
    QTemporaryDir folder;
    std::unique_ptr<Store> store = openStore(folder.path());
    Result<std::unique_ptr<Database>> other = Database::open(folder.path() + u"/snipwell.sqlite", 5000);
    ASSERT_TRUE(other.ok());

    // Sleeping inside the write callback keeps the lock for the whole time. The milliseconds are
    // captured by value because the parameter is gone by the time the thread runs.
    const auto holdWriteLock = [&](int milliseconds) {
        return std::thread([&database = *other.value(), milliseconds] {
            (void)database.write<void>([milliseconds](Connection &) -> Result<void> {
                std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
                return {};
            });
        });
    };
    const auto newClip = [](const QString &text) {
        return Clip::make(Clip::Kind::text, text, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                          std::nullopt, false, QDateTime::currentDateTimeUtc());
    };

    std::thread shortHold = holdWriteLock(1500);
    // Gives the other thread time to take the lock first. About 1300 ms of the hold then remain,
    // so the bound of 1000 below leaves some slack.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    QElapsedTimer waited;
    waited.start();
    EXPECT_TRUE(store->add(newClip(QStringLiteral("waits")), std::nullopt).ok());
    EXPECT_GE(waited.elapsed(), 1000) << "the add must have waited for the lock";
    shortHold.join();

    // After the pause about 6300 ms of this hold remain, longer than the five second timeout, so
    // the add gives up before the lock is free.
    std::thread longHold = holdWriteLock(6500);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    waited.restart();
    const Result<Store::Added> refused = store->add(newClip(QStringLiteral("refused")), std::nullopt);
    // Read before the join, which waits out the rest of the hold and would inflate the figure.
    const qint64 elapsed = waited.elapsed();
    longHold.join();
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code, 5 /* SQLITE_BUSY */) << qPrintable(refused.error().text);
    EXPECT_GE(elapsed, 4900);
    // Only the first add counts; the refused one must leave nothing behind.
    EXPECT_EQ(store->count().value(), 1);
}

// Guards against: a crash in the middle of a write leaving a database that cannot be
// opened or a full-text index out of step with the clips.
TEST(StoreConcurrency, writerKilledMidwayLeavesAConsistentDatabase)
{
    QTemporaryDir folder;
    QProcess helper;
    startHelper(helper, folder.path(), 0, QStringLiteral("killed"));
    // The helper's first output shows that it has begun, so the kill cannot land while it is still
    // starting up.
    ASSERT_TRUE(helper.waitForReadyRead(20000));
    ASSERT_TRUE(helper.readLine().startsWith("adding"));
    // Lets some clips be committed before the kill. SIGKILL cannot be caught, so the helper gets
    // no chance to close the database.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    ::kill(pid_t(helper.processId()), SIGKILL);
    ASSERT_TRUE(helper.waitForFinished(10000));

    std::unique_ptr<Store> store = openStore(folder.path());
    ASSERT_TRUE(store);
    EXPECT_GT(store->count().value(), 0);
    Result<std::unique_ptr<Database>> raw = Database::open(folder.path() + u"/snipwell.sqlite", 5000);
    ASSERT_TRUE(raw.ok());
    const Result<QString> integrity = raw.value()->read<QString>([](Connection &connection) -> Result<QString> {
        Result<Statement> check = connection.prepare(QStringLiteral("PRAGMA integrity_check"));
        if (!check)
            return check.error();
        QStringList lines;
        // SQLite answers with the single row "ok" or with a row for each problem; joining them
        // puts all problems into the failure output.
        const Result<void> ran = check.value().forEachRow([&](const Statement &row) { lines << row.textAt(0); });
        if (!ran)
            return ran.error();
        return lines.join(u'\n');
    });
    ASSERT_TRUE(integrity.ok());
    EXPECT_EQ(integrity.value(), u"ok");
    const Result<void> index = raw.value()->write<void>([](Connection &connection) {
        // FTS5 takes its commands as inserts into the table, hence the write. This one adds no
        // row; with rank 1 it also compares the index with the content table and fails if they
        // differ.
        return connection.execute(QStringLiteral("INSERT INTO clip_fts(clip_fts, rank) VALUES ('integrity-check', 1)"));
    });
    EXPECT_TRUE(index.ok()) << qPrintable(index.ok() ? QString() : index.error().text);
    EXPECT_EQ(store->search(QStringLiteral("killed lorem"), 5).value().size(), 5);
}
