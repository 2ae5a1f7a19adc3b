/*
 * Checks that the store opens databases left at earlier schema steps or in another journal mode,
 * copes with rows it cannot decode, reports failures to open, and tells watchers what a write
 * changed. The upgrade tests first build a database with only the first few migrations, close it,
 * and then let Store::open apply the rest. Helpers look at the same file through connections of
 * their own, so the results do not rest on the store's own reading. The watch tests must run the
 * event loop, because changes are delivered through it and not during the write.
 */
#include "StoreFixture.h"

#include "TestEnvironment.h"
#include "store/ClipRow.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QDir>

#include <QFile>

#include <sqlite3.h>

namespace {

// Opens the database file without going through Store, so no migration runs unless the test asks
// for it. That is what lets a test stop at an earlier schema step. Returns null after a recorded
// failure.
std::unique_ptr<Database> openRaw(const QString &folder)
{
    Result<std::unique_ptr<Database>> database = Database::open(folder + u"/snipwell.sqlite", 5000);
    EXPECT_TRUE(database.ok());
    return database.ok() ? std::move(database).value() : nullptr;
}

// Reads the identifiers of the migrations recorded in the database, in the order the query yields
// them. An error while preparing the statement is handed out through the read and fails the check
// below.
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

// Runs one pragma on the file through a connection of its own and returns its answer.
QString pragma(const QString &path, const char *sql)
{
    // The answer stays a null string if the statement cannot be prepared or yields no row, so a
    // comparison with an expected value then fails.
    sqlite3 *db = nullptr;
    EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt *stmt = nullptr;
    QString answer;
    // The text belongs to the statement, so it is copied into a QString before sqlite3_finalize
    // frees it.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        answer = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    // The statement must be finalized first, since sqlite3_close refuses to close a connection
    // that still has one. Finalizing a null statement does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return answer;
}

} // namespace

using StoreRows = StoreFixture;
using StoreObservation = StoreFixture;

// Guards against: an upgrade re-running old steps or losing rows written by an older version.
TEST(StoreSchema, olderDatabaseGetsOnlyTheMissingStepsAndKeepsItsRows)
{
    QTemporaryDir folder;
    {
        // The block ends the raw connection before the store opens the file, as if an earlier
        // program had exited.
        std::unique_ptr<Database> old = openRaw(folder.path());
        // Only the first three migrations run, which leaves the file at v3 with eight steps still
        // to come.
        ASSERT_TRUE(old->migrate(Schema::migrations().mid(0, 3)).ok());
        const Result<void> filled = old->write<void>([](Connection &connection) {
            // The rows are written in plain SQL that names columns present at v3. Clip A carries a
            // title and clip B read text, so both can be searched for after the upgrade.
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
    // The three old steps appear once, followed by v4 to v11. A step that ran and was recorded
    // again would lengthen the list.
    EXPECT_EQ(appliedSteps(*openRaw(folder.path())),
              (QStringList{u"v1"_qs, u"v2"_qs, u"v3"_qs, u"v4"_qs, u"v5"_qs, u"v6"_qs, u"v7"_qs, u"v8"_qs, u"v9"_qs, u"v10"_qs,
                           u"v11"_qs}));

    const Clip a = *store.clip(QStringLiteral("A")).value();
    EXPECT_EQ(a.text, u"old words"_qs);
    EXPECT_TRUE(a.pinned);
    // Fields without a column value from the old row must come back as false or absent, not make
    // the row unreadable.
    EXPECT_FALSE(a.fromMCP);
    EXPECT_EQ(a.sourceDetail, std::nullopt);
    EXPECT_EQ(a.project, std::nullopt);
    // The stored text has no zone and is read as UTC, with its milliseconds kept.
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

namespace {

// The ids of the clips whose words match the pattern, in list order, by a plain query on
// the file through a connection of its own.
QStringList matchingIds(const QString &path, const QString &pattern)
{
    sqlite3 *db = nullptr;
    EXPECT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt *stmt = nullptr;
    // The order is the one the store's default listing uses, pinned first and then latest use, so
    // the two lists can be compared position by position.
    EXPECT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT id FROM clip WHERE rowid IN (SELECT rowid FROM clip_fts WHERE clip_fts MATCH ?)"
                                 " ORDER BY pinned DESC, lastUsedAt DESC, rowid DESC",
                                 -1, &stmt, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db);
    // SQLITE_STATIC makes SQLite use these bytes without copying them, so they must live until the
    // statement is finalized.
    const QByteArray bound = pattern.toUtf8();
    sqlite3_bind_text(stmt, 1, bound.constData(), int(bound.size()), SQLITE_STATIC);
    QStringList ids;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        ids << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return ids;
}

} // namespace

// Guards against: the upgrade that rebuilds the full-text index with prefix indexes losing
// or changing what searches find (texts, read text of images, titles, other scripts), or
// leaving the index out of step with the clips it is kept for afterwards.
TEST(StoreSchema, aHistoryFromBeforePrefixIndexesFindsTheSameClipsAfterTheUpgrade)
{
    QTemporaryDir folder;
    const QString path = folder.path() + u"/snipwell.sqlite";
    const QStringList texts = {
        u"the report has errors"_qs, u"a table for two"_qs, u"Café au lait in Zürich"_qs, u"привет мир"_qs,
        u"東京タワー"_qs, u"don't stop the e-mail"_qs, u"foo—bar l’homme"_qs, u"release 2024 notes"_qs,
    };
    // The searches cover single letters, longer word starts, accents left out, other scripts, and
    // words split by punctuation. "scan" and "budget" are found in read text and titles rather
    // than in clip texts, and "qqq" is there to match nothing.
    const QStringList searches = {u"t"_qs, u"re"_qs, u"the"_qs, u"tabl"_qs, u"cafe"_qs, u"zur"_qs, u"пр"_qs,
                                  u"東京"_qs, u"don t"_qs, u"foo—ba"_qs, u"l’h"_qs, u"20"_qs, u"scan"_qs,
                                  u"budget"_qs, u"qqq"_qs};
    // Maps each search to the ids it found before the upgrade, which are the expected results
    // afterwards.
    QHash<QString, QStringList> before;
    {
        std::unique_ptr<Database> old = openRaw(folder.path());
        // Stops at v10, one step before the migration that rebuilds the index.
        ASSERT_TRUE(old->migrate(Schema::migrations().mid(0, 10)).ok());
        const Result<void> filled = old->write<void>([&](Connection &connection) -> Result<void> {
            QDateTime time(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC);
            // Makes 60 clips one second apart, so the order by last use has no ties. The running
            // number keeps texts apart that share a phrase: clips 1 and 9 both use the second
            // phrase but end in "1" and "9".
            for (int i = 0; i < 60; ++i) {
                time = time.addSecs(1);
                Clip clip = Clip::make(Clip::Kind::text, texts.at(i % texts.size()) + u' ' + QString::number(i),
                                       std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, false,
                                       time);
                // Clips 0, 7, 14 and so on to 56 become images. This replaces the whole clip, so
                // it has to come before the title and the pin are set, or they would be lost. Clip
                // 0 meets the three conditions at once and ends up as a pinned image with a title.
                if (i % 7 == 0) {
                    clip = Clip::make(Clip::Kind::image, std::nullopt, std::nullopt, QByteArray::number(i),
                                      QSize(2, 2), std::nullopt, std::nullopt, true, time);
                    clip.ocrText = u"scanned receipt"_qs;
                }
                if (i % 9 == 0)
                    clip.title = u"Budget plan"_qs;
                clip.pinned = i % 11 == 0;
                // Returning the error ends the write at the first insert that fails and brings its
                // text to the check below.
                if (Result<void> inserted = ClipRow::insert(connection, clip); !inserted)
                    return inserted;
            }
            return {};
        });
        ASSERT_TRUE(filled.ok()) << qPrintable(filled.error().text);
        // The results must be recorded while the file is still at v10. Reading through the pattern
        // needs a search with at least one word, which holds for the whole list.
        for (const QString &search : searches)
            before.insert(search, matchingIds(path, *Store::wordPattern(search)));
    }
    // These two checks show that the comparison has substance: a common letter finds many clips,
    // and the nonsense word finds none.
    EXPECT_GT(before.value(u"t"_qs).size(), 10);
    EXPECT_TRUE(before.value(u"qqq"_qs).isEmpty());

    Result<std::unique_ptr<Store>> opened = Store::open(folder.path(), 5000);
    ASSERT_TRUE(opened.ok()) << qPrintable(opened.error().text);
    Store &store = *opened.value();
    EXPECT_EQ(appliedSteps(*openRaw(folder.path())).last(), u"v11");
    // The stored table definition shows that the index was rebuilt with prefixes of one, two and
    // three characters, not merely that the step was recorded.
    EXPECT_TRUE(pragma(path, "SELECT sql FROM sqlite_master WHERE name = 'clip_fts'").contains(u"prefix='1 2 3'"));
    for (const QString &search : searches) {
        const QStringList expected = before.value(search);
        // Compares the rebuilt index directly, then the store's own listing below, so a difference
        // can be traced to either the index or the query.
        EXPECT_EQ(matchingIds(path, *Store::wordPattern(search)), expected) << qPrintable(search);
        Store::Query query;
        query.search = search;
        // Above the 60 clips in the history, so the limit never cuts a result short.
        query.limit = 100;
        const Result<QList<Clip>> listed = store.list(query);
        ASSERT_TRUE(listed.ok());
        QStringList ids;
        for (const Clip &clip : listed.value())
            ids << clip.id;
        EXPECT_EQ(ids, expected) << qPrintable(search);
    }

    // The triggers keep the rebuilt index in step with new, changed and removed clips.
    const Clip added = store.add(Clip::make(Clip::Kind::text, u"quokka sighting"_qs, std::nullopt, std::nullopt,
                                            std::nullopt, std::nullopt, std::nullopt, false,
                                            QDateTime::currentDateTimeUtc()),
                                 std::nullopt)
                           .value()
                           .clip;
    // No other clip has a word starting with "q", so the new clip must be the only match.
    EXPECT_EQ(matchingIds(path, u"q*"_qs), QStringList{added.id});
    // The edit must take "quokka" out of the index as well as put "wombat" in. Checking only the
    // new word would miss an entry left behind.
    ASSERT_TRUE(store.editText(added.id, u"wombat sighting"_qs).ok());
    EXPECT_TRUE(matchingIds(path, u"q*"_qs).isEmpty());
    EXPECT_EQ(matchingIds(path, u"wo*"_qs), QStringList{added.id});
    ASSERT_TRUE(store.remove(added.id).ok());
    EXPECT_TRUE(matchingIds(path, u"wo*"_qs).isEmpty());
    const Result<void> checked = openRaw(folder.path())->read<void>([](Connection &connection) {
        // This insert is an FTS5 command and stores no row. With rank 1 the check also compares
        // the index with the content table it is built on, and a mismatch makes the statement
        // fail.
        return connection.execute(QStringLiteral("INSERT INTO clip_fts(clip_fts, rank) VALUES ('integrity-check', 1)"));
    });
    EXPECT_TRUE(checked.ok()) << qPrintable(checked.ok() ? QString() : checked.error().text);
}

// Guards against: a history from before HTML was kept failing to open or losing its rich
// text, and HTML not coming back as stored.
// Guards against: a history made with a rollback journal staying on it (every commit syncing
// twice, readers holding up captures), or losing its rows on the switch.
TEST(StoreSchema, aRollbackJournalHistorySwitchesToTheWriteAheadLogInPlace)
{
    QTemporaryDir folder;
    const QString path = folder.path() + u"/snipwell.sqlite";
    {
        // The store is closed at the end of this block, because SQLite can leave write-ahead
        // logging only when no other connection has the file open.
        Result<std::unique_ptr<Store>> made = Store::open(folder.path(), 100);
        ASSERT_TRUE(made.ok());
        const Clip clip = Clip::make(Clip::Kind::text, u"kept across the switch"_qs, std::nullopt, std::nullopt,
                                     std::nullopt, std::nullopt, std::nullopt, false, QDateTime::currentDateTimeUtc());
        ASSERT_TRUE(made.value()->add(clip, std::nullopt).ok());
    }
    ASSERT_EQ(pragma(path, "PRAGMA journal_mode = DELETE"), u"delete");
    ASSERT_FALSE(QFile::exists(path + u"-wal"));

    Result<std::unique_ptr<Store>> opened = Store::open(folder.path(), 100);
    ASSERT_TRUE(opened.ok()) << qPrintable(opened.error().text);
    // Write-ahead mode is recorded in the database file itself, so a separate connection sees what
    // the store set.
    EXPECT_EQ(pragma(path, "PRAGMA journal_mode"), u"wal");
    const Result<QList<Clip>> kept = opened.value()->recent(5);
    ASSERT_TRUE(kept.ok());
    ASSERT_EQ(kept.value().size(), 1);
    EXPECT_EQ(kept.value().first().text, u"kept across the switch");
    const Clip later = Clip::make(Clip::Kind::text, u"written to the log"_qs, std::nullopt, std::nullopt,
                                  std::nullopt, std::nullopt, std::nullopt, false, QDateTime::currentDateTimeUtc());
    ASSERT_TRUE(opened.value()->add(later, std::nullopt).ok());
    // Checked while the store is still open, since SQLite normally removes the log when the last
    // connection closes.
    EXPECT_TRUE(QFile::exists(path + u"-wal"));
}

TEST(StoreSchema, historiesWithoutHtmlGainTheColumnAndKeepTheirRows)
{
    QTemporaryDir folder;
    {
        std::unique_ptr<Database> old = openRaw(folder.path());
        // Six steps leave the clip table with rich text but without the HTML column.
        ASSERT_TRUE(old->migrate(Schema::migrations().mid(0, 6)).ok());
        const Result<void> filled = old->write<void>([](Connection &connection) {
            // The blob literal spells out the bytes of {\rtf1}, which are compared after the
            // upgrade.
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
    // The added column has no value for an old row, and that must read as absent rather than as
    // empty HTML.
    EXPECT_EQ(old.html, std::nullopt);

    Clip clip = Clip::make(Clip::Kind::text, u"bold words"_qs, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                           std::nullopt, false, QDateTime::currentDateTimeUtc());
    // The check mark lies outside ASCII, so the round trip also tests the text encoding.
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
    // A second connection writes beside the open store, because the store's own add takes a Clip
    // and could not produce such rows.
    std::unique_ptr<Database> raw = openRaw(folder());
    ASSERT_TRUE(raw->write<void>([](Connection &connection) {
                       // Both rows are dated 2030, ahead of the readable clip, and their texts
                       // start with "fine". They would therefore lead the listings and match the
                       // search if they were not skipped. V has an unknown kind, and D a creation
                       // date that cannot be parsed.
                       return connection.execute(QStringLiteral(
                           "INSERT INTO clip (id, kind, text, createdAt, lastUsedAt, hash) VALUES"
                           " ('V', 'video', 'fine video', '2030-01-01 00:00:00.000', '2030-01-01 00:00:00.000', 'hv'),"
                           " ('D', 'text', 'fine date', 'yesterday', '2030-01-01 00:00:00.000', 'hd')"));
                   })
                    .ok());
    // Drops messages logged during the setup, so the count below covers only the reads in the
    // loop.
    clearLog();
    // The second round repeats the same reads, which shows that a skipped row is not logged again.
    for (int round = 0; round < 2; ++round) {
        const Result<QList<Clip>> recent = store().recent(9);
        ASSERT_TRUE(recent.ok()) << qPrintable(recent.error().text);
        ASSERT_EQ(recent.value().size(), 1);
        EXPECT_EQ(recent.value().first().id, fine.id);
        EXPECT_EQ(store().search(QStringLiteral("fine"), 9).value().size(), 1);
        Store::Query all;
        EXPECT_EQ(store().list(all).value().size(), 1);
        // Asking for the unreadable clip by id succeeds with no clip, the same answer as for an
        // unknown id.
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
    // A plain file stands where a parent folder is needed, so the data folder cannot be created
    // and the error must name the path.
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
    // These bytes do not begin with SQLite's file header, so SQLite reports that the file is not a
    // database, and that text must reach the caller.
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
        // The path is worked out while both variables are set, so the tilde stands for the
        // temporary home and not the real one.
        directory = Store::defaultDirectory();
    }

    EXPECT_EQ(directory, home.path() + u"/nested/clips");
    ASSERT_TRUE(Store::open(directory, 5000).ok());
    // Neither "nested" nor "clips" existed before, so opening has to create the missing parents as
    // well as the blobs folder.
    EXPECT_TRUE(QFile::exists(home.path() + u"/nested/clips/blobs"));
}

// Guards against: views missing a commit, getting one that changed nothing, or being
// called after they let go of their watch.
TEST_F(StoreObservation, deliversAfterCommitsUntilReleased)
{
    int deliveries = 0;
    // The callback refers to the counter above. The watch is declared after it and so is destroyed
    // first.
    ChangeWatch watch = store().watch([&](const ClipChange &) { ++deliveries; });

    addText(QStringLiteral("one"));
    EXPECT_EQ(deliveries, 0) << "changes come through the main thread's event loop";
    // Running the event loop brings the queued change. The wait ends once the counter reaches 1.
    ASSERT_TRUE(waitUntil([&] { return deliveries == 1; }));

    // A plain second copy would move the clip up and count as a change. With fromMCP set the add
    // leaves the kept clip as it is, so no delivery may follow.
    Clip duplicate = textClip(QStringLiteral("one"));
    duplicate.fromMCP = true;
    add(duplicate); // changes nothing, so nothing to deliver
    ASSERT_TRUE(store().count().ok());
    // Gives a wrongly queued delivery the chance to arrive before the counter is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(deliveries, 1);

    addText(QStringLiteral("two")); // queued...
    // Assigning an empty watch releases the old one. The change for "two" is already queued, so it
    // must be dropped at delivery, not merely at the next commit.
    watch = ChangeWatch(); // ...then released before the event loop runs
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(deliveries, 1);
}

// Guards against: a change description that does not match the commit, so that views
// updating row by row drift away from the history (a moved clip listed twice, a trimmed
// clip left in a list, a pin that does not move the row).
TEST_F(StoreObservation, eachWriteTellsWhichClipsItChangedBeforeAndAfter)
{
    // With room for three clips, the fourth add below has to trim one. Clips a and b are added
    // before the watch starts, so their changes are not recorded.
    reopen(3);
    addText(u"a"_qs);
    const Clip b = addText(u"b"_qs);
    QList<ClipChange> changes;
    ChangeWatch watch = store().watch([&](const ClipChange &change) { changes.append(change); });
    // Waits for a change and takes the oldest one, so the calls must follow the writes in order.
    // If none arrives, the failure is recorded and an empty change returned, which keeps the test
    // from reading an empty list.
    auto next = [&] {
        EXPECT_TRUE(waitUntil([&] { return !changes.isEmpty(); }));
        return changes.isEmpty() ? ClipChange() : changes.takeFirst();
    };
    // "id: before -> after" with "-" for none, and the fields a row shows.
    auto describe = [](const ClipChange &change) -> QString {
        QStringList rows;
        for (const ClipChange::Row &row : change.rows) {
            auto side = [](const std::optional<Clip> &clip) -> QString {
                if (!clip)
                    return u"-"_qs;
                return clip->text.value_or(QString()) + (clip->pinned ? u" pinned"_qs : QString()) +
                       (clip->shortcut ? QString(u" key " + *clip->shortcut) : QString()) +
                       (clip->ocrText ? QString(u" read " + *clip->ocrText) : QString());
            };
            rows.append(side(row.before) + u" -> " + side(row.after));
        }
        // A reset is marked in front of the rows, so "reset " with nothing after it means that no
        // single clips were listed.
        return (change.reset ? u"reset "_qs : QString()) + rows.join(u"; ");
    };

    addText(u"c"_qs);
    EXPECT_EQ(describe(next()), u"- -> c");
    // The history holds a, b and c, so adding d goes over the limit of three and drops a, the one
    // used longest ago. Both rows belong to one change.
    addText(u"d"_qs);
    EXPECT_EQ(describe(next()), u"- -> d; a -> -") << "the clip trimmed by the add goes with it";
    add(textClip(u"b"_qs));
    ClipChange moved = next();
    EXPECT_EQ(describe(moved), u"b -> b") << "a copy of a kept text moves it up";
    ASSERT_EQ(moved.rows.size(), 1);
    EXPECT_LT(moved.rows.first().before->lastUsedAt, moved.rows.first().after->lastUsedAt);
    EXPECT_EQ(moved.rows.first().after->id, b.id);
    ASSERT_TRUE(store().setPinned(b.id, true).ok());
    EXPECT_EQ(describe(next()), u"b -> b pinned");
    ASSERT_TRUE(store().setShortcut(b.id, u"1:2"_qs).ok());
    EXPECT_EQ(describe(next()), u"b pinned -> b pinned key 1:2");
    // Copying d again moves it up and returns the kept clip. That change is not of interest here,
    // so the next line takes it off the list.
    const Clip d = fetch(addText(u"d"_qs).id);
    next();
    // A shortcut belongs to one clip at a time, so this single write changes two rows: b loses the
    // key and d gains it.
    ASSERT_TRUE(store().setShortcut(d.id, u"1:2"_qs).ok());
    EXPECT_EQ(describe(next()), u"b pinned key 1:2 -> b pinned; d -> d key 1:2") << "the key moves from b to d";
    ASSERT_TRUE(store().setOCRText(d.id, u"words"_qs).ok());
    EXPECT_EQ(describe(next()), u"d key 1:2 -> d key 1:2 read words");
    // A day ahead of the real time is later than the fixture's clock, so the touch does move the
    // last use forward.
    const QDateTime later = QDateTime::currentDateTimeUtc().addDays(1);
    ASSERT_TRUE(store().touch(d.id, later).ok());
    EXPECT_EQ(next().rows.first().after, fetch(d.id)) << "the clip after is the clip as stored";
    ASSERT_TRUE(store().remove(d.id).ok());
    EXPECT_EQ(describe(next()), u"d key 1:2 read words -> -");
    // Clearing is told as a reset without rows, even though pinned clip b was still in the
    // history.
    ASSERT_TRUE(store().clear(true).ok());
    EXPECT_EQ(describe(next()), u"reset ");
    // Lets leftover deliveries arrive, so a second change for one of the writes above would be
    // seen.
    QCoreApplication::processEvents();
    EXPECT_TRUE(changes.isEmpty()) << "one change per commit";
}
