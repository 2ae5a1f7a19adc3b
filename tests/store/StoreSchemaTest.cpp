#include "StoreFixture.h"

#include "TestEnvironment.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QDir>

#include <QFile>

namespace {

std::unique_ptr<Database> openRaw(const QString &folder)
{
    Result<std::unique_ptr<Database>> database = Database::open(folder + u"/snipwell.sqlite", 5000);
    EXPECT_TRUE(database.ok());
    return database.ok() ? std::move(database).value() : nullptr;
}

QStringList appliedSteps(Database &database)
{
    QStringList steps;
    const Result<void> read = database.read<void>([&](Connection &connection) -> Result<void> {
        Result<Statement> statement = connection.prepare(QStringLiteral("SELECT identifier FROM migration_ledger"));
        if (!statement)
            return statement.error();
        return statement.value().forEachRow([&](const Statement &row) { steps << row.textAt(0); });
    });
    EXPECT_TRUE(read.ok());
    return steps;
}

} // namespace

using StoreRows = StoreFixture;
using StoreObservation = StoreFixture;

// Guards against: an upgrade re-running old steps or losing rows written by an older version.
TEST(StoreSchema, olderDatabaseGetsOnlyTheMissingStepsAndKeepsItsRows)
{
    QTemporaryDir folder;
    {
        std::unique_ptr<Database> old = openRaw(folder.path());
        ASSERT_TRUE(old->migrate(Schema::migrations().mid(0, 3)).ok());
        const Result<void> filled = old->write<void>([](Connection &connection) {
            return connection.execute(QStringLiteral(
                "INSERT INTO clip (id, kind, text, createdAt, lastUsedAt, pinned, hash, isScreenshot, ocrText, title)"
                " VALUES ('A', 'text', 'old words', '2024-01-02 03:04:05.678', '2024-01-02 03:04:05.678', 1, 'h1', 0,"
                " NULL, 'Budget title');"
                "INSERT INTO clip (id, kind, imageFile, imageWidth, imageHeight, createdAt, lastUsedAt, hash, ocrText)"
                " VALUES ('B', 'image', 'B.png', 10, 20, '2024-01-02 03:04:06.000', '2024-01-02 03:04:06.000', 'h2',"
                " 'scanned receipt');"));
        });
        ASSERT_TRUE(filled.ok()) << qPrintable(filled.error().text);
        EXPECT_EQ(appliedSteps(*old), (QStringList{u"v1"_qs, u"v2"_qs, u"v3"_qs}));
    }

    Result<std::unique_ptr<Store>> opened = Store::open(folder.path(), 5000);
    ASSERT_TRUE(opened.ok()) << qPrintable(opened.error().text);
    Store &store = *opened.value();
    EXPECT_EQ(appliedSteps(*openRaw(folder.path())),
              (QStringList{u"v1"_qs, u"v2"_qs, u"v3"_qs, u"v4"_qs, u"v5"_qs, u"v6"_qs, u"v7"_qs, u"v8"_qs}));

    const Clip a = *store.clip(QStringLiteral("A")).value();
    EXPECT_EQ(a.text, u"old words"_qs);
    EXPECT_TRUE(a.pinned);
    EXPECT_FALSE(a.fromMCP);
    EXPECT_EQ(a.sourceDetail, std::nullopt);
    EXPECT_EQ(a.project, std::nullopt);
    EXPECT_EQ(a.createdAt, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 678), Qt::UTC));
    const Clip b = *store.clip(QStringLiteral("B")).value();
    EXPECT_EQ(b.imageWidth, 10);
    EXPECT_EQ(store.count().value(), 2);
    EXPECT_EQ(store.search(QStringLiteral("budget"), 9).value().size(), 1) << "titles indexed since v3";
    EXPECT_EQ(store.search(QStringLiteral("receipt"), 9).value().size(), 1) << "read text indexed since v2";

    // Opening again applies nothing new and keeps everything.
    opened.value().reset();
    ASSERT_TRUE(Store::open(folder.path(), 5000).ok());
}

// Guards against: a history from before HTML was kept failing to open or losing its rich
// text, and HTML not coming back as stored.
TEST(StoreSchema, historiesWithoutHtmlGainTheColumnAndKeepTheirRows)
{
    QTemporaryDir folder;
    {
        std::unique_ptr<Database> old = openRaw(folder.path());
        ASSERT_TRUE(old->migrate(Schema::migrations().mid(0, 6)).ok());
        const Result<void> filled = old->write<void>([](Connection &connection) {
            return connection.execute(QStringLiteral(
                "INSERT INTO clip (id, kind, text, rtf, createdAt, lastUsedAt, hash)"
                " VALUES ('R', 'text', 'rich words', X'7B5C727466317D', '2025-01-02 03:04:05.678',"
                " '2025-01-02 03:04:05.678', 'hr');"));
        });
        ASSERT_TRUE(filled.ok()) << qPrintable(filled.error().text);
    }

    Result<std::unique_ptr<Store>> opened = Store::open(folder.path(), 5000);
    ASSERT_TRUE(opened.ok()) << qPrintable(opened.error().text);
    Store &store = *opened.value();
    const Clip old = *store.clip(QStringLiteral("R")).value();
    EXPECT_EQ(old.text, u"rich words"_qs);
    EXPECT_EQ(old.rtf, QByteArray("{\\rtf1}"));
    EXPECT_EQ(old.html, std::nullopt);

    Clip clip = Clip::make(Clip::Kind::text, u"bold words"_qs, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                           std::nullopt, false, QDateTime::currentDateTimeUtc());
    clip.html = u"<b>bold</b> words ✓"_qs;
    ASSERT_TRUE(store.add(clip, std::nullopt).ok());
    EXPECT_EQ(store.clip(clip.id).value()->html, u"<b>bold</b> words ✓"_qs);
    EXPECT_EQ(store.search(QStringLiteral("bold"), 9).value().size(), 1) << "found by its plain text";
}

// Guards against: one row this version cannot read (a kind from a newer version, a broken
// date) making every listing of the history fail.
TEST_F(StoreRows, undecodableRowsAreSkippedWithOneLogLineEach)
{
    const Clip fine = addText(QStringLiteral("fine words"));
    std::unique_ptr<Database> raw = openRaw(folder());
    ASSERT_TRUE(raw->write<void>([](Connection &connection) {
                       return connection.execute(QStringLiteral(
                           "INSERT INTO clip (id, kind, text, createdAt, lastUsedAt, hash) VALUES"
                           " ('V', 'video', 'fine video', '2030-01-01 00:00:00.000', '2030-01-01 00:00:00.000', 'hv'),"
                           " ('D', 'text', 'fine date', 'yesterday', '2030-01-01 00:00:00.000', 'hd')"));
                   })
                    .ok());
    clearLog();
    for (int round = 0; round < 2; ++round) {
        const Result<QList<Clip>> recent = store().recent(9);
        ASSERT_TRUE(recent.ok()) << qPrintable(recent.error().text);
        ASSERT_EQ(recent.value().size(), 1);
        EXPECT_EQ(recent.value().first().id, fine.id);
        EXPECT_EQ(store().search(QStringLiteral("fine"), 9).value().size(), 1);
        Store::Query all;
        EXPECT_EQ(store().list(all).value().size(), 1);
        EXPECT_EQ(store().clip(QStringLiteral("V")).value(), std::nullopt);
    }
    const QStringList log = logMessages();
    EXPECT_EQ(log.size(), 2) << qPrintable(log.join(u'\n'));
    EXPECT_EQ(log.filter(u"skipped clip V: "_qs).size(), 1) << "once per clip, however often it is read";
    EXPECT_EQ(log.filter(u"skipped clip D: "_qs).size(), 1);
}

TEST(StoreOpen, failuresComeBackWithTheirText)
{
    QTemporaryDir folder;
    const QString plainFile = folder.path() + u"/not-a-folder";
    QFile file(plainFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    Result<std::unique_ptr<Store>> underAFile = Store::open(plainFile + u"/data", 5000);
    ASSERT_FALSE(underAFile.ok());
    EXPECT_TRUE(underAFile.error().text.contains(plainFile)) << qPrintable(underAFile.error().text);

    const QString corrupt = folder.path() + u"/corrupt";
    ASSERT_TRUE(QDir().mkpath(corrupt));
    QFile database(corrupt + u"/snipwell.sqlite");
    ASSERT_TRUE(database.open(QIODevice::WriteOnly));
    database.write(QByteArray(8192, 'Z'));
    database.close();
    Result<std::unique_ptr<Store>> garbage = Store::open(corrupt, 5000);
    ASSERT_FALSE(garbage.ok());
    EXPECT_TRUE(garbage.error().text.contains(u"not a database")) << qPrintable(garbage.error().text);
}

TEST(StoreOpen, tildeInTheDataFolderOverrideIsTheHomeFolder)
{
    QTemporaryDir home;
    QString directory;
    {
        EnvironmentGuard homeGuard("HOME", home.path().toUtf8());
        EnvironmentGuard dataGuard("SNIPWELL_DATA_DIR", QByteArray("~/nested/clips"));
        directory = Store::defaultDirectory();
    }

    EXPECT_EQ(directory, home.path() + u"/nested/clips");
    ASSERT_TRUE(Store::open(directory, 5000).ok());
    EXPECT_TRUE(QFile::exists(home.path() + u"/nested/clips/blobs"));
}

// Guards against: views missing a commit, getting one that changed nothing, or being
// called after they let go of their observation.
TEST_F(StoreObservation, deliversAfterCommitsUntilReleased)
{
    QList<QStringList> deliveries;
    Observation observation = store().observe(Store::recentRequest(9), [&](const Result<QList<Clip>> &clips) {
        deliveries.append(texts(clips));
    });
    ASSERT_EQ(deliveries.size(), 1) << "the first result comes at once, on the calling thread";
    EXPECT_TRUE(deliveries.first().isEmpty());

    addText(QStringLiteral("one"));
    EXPECT_EQ(deliveries.size(), 1) << "later results come through the main thread's event loop";
    ASSERT_TRUE(waitUntil([&] { return deliveries.size() == 2; }));
    EXPECT_EQ(deliveries.last(), QStringList{u"one"_qs});

    Clip duplicate = textClip(QStringLiteral("one"));
    duplicate.fromMCP = true;
    add(duplicate); // changes nothing, so nothing to deliver
    ASSERT_TRUE(store().count().ok());
    QCoreApplication::processEvents();
    EXPECT_EQ(deliveries.size(), 2);

    addText(QStringLiteral("two")); // queued...
    observation = Observation(); // ...then released before the event loop runs
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(deliveries.size(), 2);
}
