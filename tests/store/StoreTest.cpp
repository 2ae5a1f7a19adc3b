/*
 * Checks the store through its public calls, comparing what each call returns with what a later
 * read gives back. Tests on the fixture's store add clips in a chosen order, since the order
 * decides which clip a trim takes and how lists are sorted. Clips dropped by a trim, a clear or a
 * removal come back to the caller, and their image files stay on disk until those clips are handed
 * to removeFiles. Failing writes are provoked for real, with a blocked folder, a file size limit
 * or a trigger, to show that neither a row nor a file is left over. The privacy test opens a store
 * of its own, because the folders must not exist yet.
 */
#include "StoreFixture.h"

#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sqlite3.h>
#include <sys/resource.h>

using StoreOperations = StoreFixture;

// Guards against: a second copy of the same content becoming a second clip, or losing
// what the first one learned.
TEST_F(StoreOperations, sameContentAgainMovesTheClipUp)
{
    const Clip first = addText(QStringLiteral("same"));
    ASSERT_TRUE(store().setOCRText(first.id, QString()).ok());
    ASSERT_TRUE(store().setPinned(first.id, true).ok());
    // Puts a newer clip on top, so that the order checked at the end shows the move.
    addText(QStringLiteral("other"));

    Clip again = textClip(QStringLiteral("same"), QStringLiteral("org.example.Browser"));
    again.project = QStringLiteral("snipwell");
    Result<Store::Added> added = store().add(again, std::nullopt);
    ASSERT_TRUE(added.ok());
    // The id built into the second clip is dropped; the row keeps its first id, so references to
    // it stay valid.
    EXPECT_EQ(added.value().clip.id, first.id);
    EXPECT_TRUE(added.value().removed.isEmpty());
    EXPECT_EQ(store().count().value(), 2);

    const Clip stored = fetch(first.id);
    EXPECT_EQ(stored, added.value().clip);
    EXPECT_EQ(stored.lastUsedAt, again.lastUsedAt);
    EXPECT_EQ(stored.createdAt, first.createdAt);
    EXPECT_EQ(stored.sourceBundleID, u"org.example.Browser"_qs);
    EXPECT_EQ(stored.project, u"snipwell"_qs);
    EXPECT_TRUE(stored.pinned);
    // This is an empty text, not an absent one. Empty means the image reader has been here and
    // found nothing; a reset to absent would put an image back into pendingOCR.
    EXPECT_EQ(stored.ocrText, QString());
    EXPECT_EQ(texts(store().recentOwn(2)), (QStringList{u"same"_qs, u"other"_qs}));
}

// A user's copy takes over a clip saved with fromMCP: the row and its id stay, the mark is
// cleared, and the source comes from the new copy. The two optional fields differ when the copy
// lacks them: sourceDetail is cleared, project is kept.
TEST_F(StoreOperations, userCopyOfAnAISavedClipClaimsIt)
{
    Clip saved = textClip(QStringLiteral("from ai"), QStringLiteral("org.example.Ai"));
    saved.fromMCP = true;
    saved.project = QStringLiteral("kept");
    saved.sourceDetail = QStringLiteral("pane");
    const Clip ai = add(saved);

    const Clip copied = add(textClip(QStringLiteral("from ai"), QStringLiteral("org.example.Editor")));
    EXPECT_EQ(copied.id, ai.id);
    EXPECT_FALSE(copied.fromMCP);
    EXPECT_EQ(copied.sourceBundleID, u"org.example.Editor"_qs);
    EXPECT_EQ(copied.sourceDetail, std::nullopt) << "the detail follows the new copy, also when absent";
    EXPECT_EQ(copied.project, u"kept"_qs) << "a copy without a project keeps the old one";
}

// The reverse of the case above: when the newcomer carries fromMCP and the content is already
// there, the stored clip is returned as it was, and the new source is not taken over.
TEST_F(StoreOperations, aiSavingExistingContentChangesNothing)
{
    const Clip own = addText(QStringLiteral("mine"));
    addText(QStringLiteral("newer"));

    Clip duplicate = textClip(QStringLiteral("mine"), QStringLiteral("org.example.Ai"));
    duplicate.fromMCP = true;
    const Clip result = add(duplicate);
    EXPECT_EQ(result, own);
    EXPECT_EQ(fetch(own.id), own);
}

// Guards against: trimming the wrong group, or counting pinned, shortcut or AI clips
// against the user's own cap.
TEST_F(StoreOperations, newCopyTrimsOnlyTheOldestOwnClip)
{
    // With a cap of three, the image, "b" and "c" fill the user's group. The pinned clip, the one
    // with a shortcut and the AI clip stand outside it, which makes six rows. Adding "d" brings
    // the group to four, so the image goes and the total is six again.
    reopen(3);
    const Clip oldest = add(imageClip("old image"), QByteArray("old image"));
    const Clip pinned = addText(QStringLiteral("pinned"));
    ASSERT_TRUE(store().setPinned(pinned.id, true).ok());
    const Clip withShortcut = addText(QStringLiteral("shortcut"));
    ASSERT_TRUE(store().setShortcut(withShortcut.id, QStringLiteral("4352:18")).ok());
    addAIText(QStringLiteral("ai"));
    addText(QStringLiteral("b"));
    addText(QStringLiteral("c"));
    ASSERT_EQ(store().count().value(), 6);

    Result<Store::Added> added = store().add(textClip(QStringLiteral("d")), std::nullopt);
    ASSERT_TRUE(added.ok());
    ASSERT_EQ(added.value().removed.size(), 1);
    EXPECT_EQ(added.value().removed.first().id, oldest.id);
    EXPECT_EQ(store().count().value(), 6);

    // Image files are named after the clip's id, so the path can still be worked out once the row
    // is gone.
    const QString blob = store().blobsDirectory() + u"/" + oldest.id + u".png";
    EXPECT_TRUE(QFile::exists(blob)) << "the store never deletes files itself";
    store().removeFiles(added.value().removed);
    EXPECT_FALSE(QFile::exists(blob));
}

// The two groups are trimmed separately: an own cap of 1 neither shrinks the AI group nor lets a
// full AI group push out the user's clip.
TEST_F(StoreOperations, aiGroupIsCappedAtTwoHundredWhateverTheOwnCount)
{
    reopen(1);
    addText(QStringLiteral("own"));
    const Clip firstAI = addAIText(QStringLiteral("ai 0"));
    // Starts at 1 because "ai 0" is already in. The group then holds exactly aiClipCap clips, and
    // with the one own clip the count is 201.
    for (int i = 1; i < Store::aiClipCap; ++i)
        addAIText(u"ai " + QString::number(i));
    ASSERT_EQ(store().count().value(), 201);

    Clip next = textClip(QStringLiteral("ai 200"));
    next.fromMCP = true;
    Result<Store::Added> added = store().add(next, std::nullopt);
    ASSERT_TRUE(added.ok());
    EXPECT_EQ(ids(added.value().removed), QStringList{firstAI.id});
    EXPECT_EQ(store().count().value(), 201);
}

// A cap of 0 is stored as 1, and lowering the cap trims within the same call. The removed clips
// are returned oldest first, so the caller can delete their files.
TEST_F(StoreOperations, setMaxClipsFloorsAtOneAndTrimsAtOnce)
{
    for (int i = 0; i < 4; ++i)
        addText(u"clip " + QString::number(i));
    Result<QList<Clip>> removed = store().setMaxClips(0);
    ASSERT_TRUE(removed.ok());
    EXPECT_EQ(store().maxClips(), 1);
    EXPECT_EQ(texts(removed), (QStringList{u"clip 0"_qs, u"clip 1"_qs, u"clip 2"_qs}));
    EXPECT_EQ(texts(store().recent(10)), QStringList{u"clip 3"_qs});
    // Unlike setMaxClips, excess takes the cap as given: one clip against 0 is one too many. Below
    // the cap it answers 0, not a negative number (1 against 5 is not -4).
    EXPECT_EQ(store().excess(0).value(), 1);
    EXPECT_EQ(store().excess(5).value(), 0);
}

// Guards against: "no limit" read as a limit of one (or of nothing), or any other negative
// taken for it.
TEST_F(StoreOperations, noLimitKeepsEveryClipAndOtherNegativesKeepOne)
{
    reopen(Store::noLimit);
    for (int i = 0; i < 3; ++i)
        addText(u"clip " + QString::number(i));
    EXPECT_EQ(store().count().value(), 3) << "adding trims nothing";
    EXPECT_EQ(store().excess(Store::noLimit).value(), 0);
    EXPECT_EQ(store().excess(1).value(), 2);

    // Opening with a cap of 2 over three clips trims nothing by itself. All three are still there
    // when the limit is lifted, so one more makes four.
    reopen(2);
    Result<QList<Clip>> removed = store().setMaxClips(Store::noLimit);
    ASSERT_TRUE(removed.ok());
    EXPECT_TRUE(removed.value().isEmpty());
    EXPECT_EQ(store().maxClips(), Store::noLimit);
    addText(QStringLiteral("clip 3"));
    EXPECT_EQ(store().count().value(), 4);

    // Only the exact value noLimit lifts the cap. -2 is raised to 1 like 0 is, so three of the
    // four clips go and the newest stays.
    removed = store().setMaxClips(-2);
    ASSERT_TRUE(removed.ok());
    EXPECT_EQ(store().maxClips(), 1);
    EXPECT_EQ(texts(store().recent(10)), QStringList{u"clip 3"_qs});
}

// Unpinning puts a clip back into the counted group at its old place; it does not count as a use.
// With a cap of 2 already filled by "a" and "b", the old clip is the third and the oldest, so the
// call that unpins it also removes it and returns it.
TEST_F(StoreOperations, unpinningAVeryOldClipWhenFullRemovesIt)
{
    reopen(2);
    const Clip old = addText(QStringLiteral("old"));
    ASSERT_TRUE(store().setPinned(old.id, true).ok());
    addText(QStringLiteral("a"));
    addText(QStringLiteral("b"));

    Result<QList<Clip>> removed = store().setPinned(old.id, false);
    ASSERT_TRUE(removed.ok());
    EXPECT_EQ(ids(removed.value()), QStringList{old.id});
    EXPECT_EQ(texts(store().recent(10)), (QStringList{u"b"_qs, u"a"_qs}));
}

// A shortcut belongs to one clip at a time: giving it to another takes it from the first without
// an error. Passing nullopt clears it.
TEST_F(StoreOperations, shortcutMovesBetweenClips)
{
    const Clip a = addText(QStringLiteral("a"));
    const Clip b = addText(QStringLiteral("b"));
    addText(QStringLiteral("c"));
    ASSERT_TRUE(store().setShortcut(a.id, QStringLiteral("4352:18")).ok());
    ASSERT_TRUE(store().setShortcut(b.id, QStringLiteral("4352:18")).ok());
    EXPECT_EQ(fetch(a.id).shortcut, std::nullopt);
    EXPECT_EQ(fetch(b.id).shortcut, u"4352:18"_qs);
    ASSERT_TRUE(store().setShortcut(a.id, QStringLiteral("4352:19")).ok());
    EXPECT_EQ(ids(store().clipsWithShortcuts().value()).size(), 2) << "many clips may hold distinct shortcuts";
    ASSERT_TRUE(store().setShortcut(b.id, std::nullopt).ok());
    EXPECT_EQ(ids(store().clipsWithShortcuts().value()), QStringList{a.id});
}

// A shortcut shields a clip from trimming but not from clearing. clear(false) therefore removes
// two clips, "shortcut" and "plain", and only the pin holds; clear(true) takes the pinned clip as
// well.
TEST_F(StoreOperations, clearKeepsPinnedClipsOnlyWhenAsked)
{
    const Clip pinned = addText(QStringLiteral("pinned"));
    ASSERT_TRUE(store().setPinned(pinned.id, true).ok());
    const Clip withShortcut = addText(QStringLiteral("shortcut"));
    ASSERT_TRUE(store().setShortcut(withShortcut.id, QStringLiteral("4352:18")).ok());
    addText(QStringLiteral("plain"));

    EXPECT_EQ(store().clear(false).value().size(), 2);
    EXPECT_EQ(texts(store().recent(10)), QStringList{u"pinned"_qs});
    EXPECT_EQ(store().clear(true).value().size(), 1);
    EXPECT_EQ(store().count().value(), 0);
}

// Using an AI-saved clip makes it the user's own: touch sets the time and clears fromMCP, which
// brings the clip into recentOwn. An unknown id is no error in any of these calls; the results are
// ok with nothing in them.
TEST_F(StoreOperations, removeTouchAndUnknownIds)
{
    const Clip a = addText(QStringLiteral("a"));
    const Clip ai = addAIText(QStringLiteral("ai"));
    EXPECT_EQ(texts(store().recentOwn(5)), QStringList{u"a"_qs}) << "AI-saved clips stay out until used";

    const QDateTime later = tick();
    ASSERT_TRUE(store().touch(ai.id, later).ok());
    EXPECT_EQ(fetch(ai.id).lastUsedAt, later);
    EXPECT_FALSE(fetch(ai.id).fromMCP);
    EXPECT_EQ(texts(store().recentOwn(5)), (QStringList{u"ai"_qs, u"a"_qs}));

    EXPECT_TRUE(store().touch(QStringLiteral("NO-SUCH-ID"), later).ok());
    EXPECT_TRUE(store().remove(QStringLiteral("NO-SUCH-ID")).value().isEmpty());
    EXPECT_EQ(ids(store().remove(a.id).value()), QStringList{a.id});
    EXPECT_EQ(store().clip(a.id).value(), std::nullopt);
}

// pendingOCR lists images whose text is absent, and an empty text counts as done. pendingAI lists
// texts of at least 120 characters and images with words read from them, newest first, until setAI
// has stored a result.
TEST_F(StoreOperations, pendingWorkForTheBackgroundReaders)
{
    // One character on each side of the border: 119 is left out, 120 is listed.
    const QString text119(119, u'x');
    const QString text120(120, u'y');
    addText(text119);
    const Clip long120 = addText(text120);
    const Clip unread = add(imageClip("unread"), QByteArray("unread"));
    const Clip readEmpty = add(imageClip("empty"), QByteArray("empty"));
    const Clip readText = add(imageClip("text"), QByteArray("text"));
    ASSERT_TRUE(store().setOCRText(readEmpty.id, QString()).ok());
    ASSERT_TRUE(store().setOCRText(readText.id, QStringLiteral("words")).ok());

    EXPECT_EQ(ids(store().pendingOCR(200).value()), QStringList{unread.id});
    // "words" has only five characters and is listed all the same, so the length border applies to
    // text clips and not to text read from images.
    EXPECT_EQ(ids(store().pendingAI(100).value()), (QStringList{readText.id, long120.id}));

    ASSERT_TRUE(store().setAI(long120.id, QStringLiteral("Title"), QStringLiteral("terms")).ok());
    EXPECT_EQ(ids(store().pendingAI(100).value()), QStringList{readText.id});
    EXPECT_EQ(ids(store().pendingAI(0).value()), QStringList());
}

// Guards against: a duplicate image rewriting its file, and a failed file write leaving a row.
TEST_F(StoreOperations, imageFilesAreWrittenOnceAndAFailedWriteAddsNothing)
{
    const Clip image = add(imageClip("png bytes"), QByteArray("png bytes"));
    ASSERT_EQ(image.imageFile, image.id + u".png");
    const QString path = store().blobsDirectory() + u'/' + *image.imageFile;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "png bytes");
    file.close();

    // The duplicate has an id of its own, so a second write would show up as a file under that id.
    const Clip duplicate = imageClip("png bytes");
    add(duplicate, QByteArray("png bytes"));
    EXPECT_FALSE(QFile::exists(store().blobsDirectory() + u'/' + duplicate.id + u".png"));

    // The blob folder replaced by a plain file: every image write fails.
    ASSERT_TRUE(QDir(store().blobsDirectory()).removeRecursively());
    QFile blocker(store().blobsDirectory());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Result<Store::Added> failed = store().add(imageClip("new"), QByteArray("new"));
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(failed.error().text.contains(u"image file")) << qPrintable(failed.error().text);
    EXPECT_EQ(store().count().value(), 1);
}

namespace {

// Stops this process's file writes at a size, as a full disk would stop them (the signal
// the limit sends is ignored, so the write fails instead); both restored after.
class FileSizeLimit {
public:
    // The signal must be ignored before the limit is lowered, because the default action of
    // SIGXFSZ ends the process. The limit holds for every file the process writes, the database
    // included, so keep the object's scope small.
    explicit FileSizeLimit(rlim_t bytes) : m_previousHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        // Only the soft limit is lowered. An unprivileged process could not raise a lowered hard
        // limit again, and the destructor would fail to restore it.
        const rlimit limited{bytes, m_previous.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undone in reverse order: the limit is lifted first, so that no write meets the low limit
    // with the old signal handling back in place.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    // A copy would restore the limit and the handler a second time, perhaps in the middle of
    // another limit's scope.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int);
};

} // namespace

// Guards against: a full disk reported as "Unknown error", and image files left behind
// without a clip when the write or the insert fails.
TEST_F(StoreOperations, aFailedAddSaysWhyAndLeavesNoImageFile)
{
    // Reads the folder afresh at each call, so one lambda serves the checks after both failures.
    const auto blobs = [&] { return QDir(store().blobsDirectory()).entryList(QDir::Files); };
    {
        // 64 KiB against an image of 256 KiB: the write starts and breaks off part-way, which is
        // what leaves a partial file to clean up. The block ends before the next checks so that
        // later writes are not limited.
        FileSizeLimit limit(64 * 1024);
        const Result<Store::Added> failed = store().add(imageClip("big"), QByteArray(256 * 1024, 'x'));
        ASSERT_FALSE(failed.ok());
        // The system's own wording for EFBIG, the error a write gets at this limit; the store has
        // to pass the cause on.
        EXPECT_TRUE(failed.error().text.contains(u"File too large")) << "got: " << qPrintable(failed.error().text);
    }
    EXPECT_TRUE(blobs().isEmpty()) << "the half-written file goes";
    EXPECT_EQ(store().count().value(), 0);

    // The file is written, then the row cannot go in (its id is taken): the file goes too.
    const Clip text = addText(QStringLiteral("holds the id"));
    // The content has to differ from the text clip's. Equal content would be merged as a duplicate
    // and the insert would not be tried.
    Clip clash = imageClip("png bytes");
    clash.id = text.id;
    const Result<Store::Added> refused = store().add(clash, QByteArray("png bytes"));
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(blobs().isEmpty()) << qPrintable(blobs().join(u' '));
    EXPECT_EQ(store().count().value(), 1);
}

// A clip's imageFile is a name from the data, so removeFiles must not follow one that leads out of
// the blob folder. A name without a file behind it is passed over.
TEST_F(StoreOperations, removeFilesStaysInsideTheBlobFolder)
{
    // This is where "../precious.png" leads when it is resolved from the blob folder.
    const QString outside = folder() + u"/precious.png";
    QFile file(outside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Clip hostile = imageClip("x");
    hostile.imageFile = QStringLiteral("../precious.png");
    Clip missing = imageClip("y");
    missing.imageFile = QStringLiteral("missing.png");
    store().removeFiles({hostile, missing});
    EXPECT_TRUE(QFile::exists(outside));
}

// Guards against: the history readable by every user of the machine (under the usual
// umask 022 the folders were 0755 and the database, its journal and the images 0644).
TEST(StorePrivacy, theHistoryIsForTheUserAlone)
{
    // Has to come before the store is opened, as a mask only affects files made after it. Under a
    // stricter one, such as 077, the modes would come out right without the store doing anything.
    UmaskGuard umask(022);
    QTemporaryDir folder;
    // Neither "share" nor "Snipwell" exists yet, so opening the store has to create both, and both
    // modes are checked.
    const QString data = folder.path() + u"/share/Snipwell";
    Result<std::unique_ptr<Store>> store = Store::open(data, 100);
    ASSERT_TRUE(store.ok());
    const Clip image = Clip::make(Clip::Kind::image, std::nullopt, std::nullopt, QByteArray("png"), QSize(1, 1),
                                  std::nullopt, std::nullopt, false, QDateTime::currentDateTimeUtc());
    const Result<Store::Added> added = store.value()->add(image, QByteArray("png"));
    ASSERT_TRUE(added.ok());

    // The modes are read while the store is still open: SQLite deletes the -wal and -shm files
    // when the last connection closes.
    EXPECT_EQ(fileMode(folder.path() + u"/share"), 0700u);
    EXPECT_EQ(fileMode(data), 0700u);
    EXPECT_EQ(fileMode(data + u"/blobs"), 0700u);
    EXPECT_EQ(fileMode(data + u"/snipwell.sqlite"), 0600u);
    EXPECT_EQ(fileMode(data + u"/blobs/" + *added.value().clip.imageFile), 0600u);

    // The write-ahead log holds clip contents until they are copied into the file.
    EXPECT_EQ(fileMode(data + u"/snipwell.sqlite-wal"), 0600u);
    EXPECT_EQ(fileMode(data + u"/snipwell.sqlite-shm"), 0600u);
}

// Guards against: removing many selected clips one transaction at a time, so that views
// re-read the history after each one and a kill part-way left some of them.
TEST_F(StoreOperations, removingManyClipsIsOneChangeOfAllOrNone)
{
    QStringList ids;
    for (int i = 0; i < 300; ++i)
        ids << addText(u"clip "_qs + QString::number(i)).id;
    // Declared before the watch, whose callback refers to it, so that it outlives the watch.
    int deliveries = 0;
    ChangeWatch watch = store().watch([&](const ClipChange &change) {
        ++deliveries;
        EXPECT_EQ(change.rows.size(), 250) << "each removed clip, once";
    });

    // The unknown id neither fails the call nor counts: 251 ids go in, 250 clips come back.
    const Result<QList<Clip>> removed = store().remove(ids.mid(0, 250) + QStringList{u"NO-SUCH-ID"_qs});
    ASSERT_TRUE(removed.ok()) << qPrintable(removed.error().text);
    EXPECT_EQ(removed.value().size(), 250);
    EXPECT_EQ(store().count().value(), 50);
    ASSERT_TRUE(waitUntil([&] { return deliveries >= 1; }));
    // Gives a second delivery, if one were queued, the chance to run before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(deliveries, 1) << "observers hear of the removal once";

    // A failure on the last clip (here a trigger refusing it) leaves every clip in place.
    sqlite3 *other = nullptr;
    // A connection of its own, past the store. The trigger becomes part of the database, so it
    // also applies to the store's deletes.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(folder() + u"/snipwell.sqlite").constData(), &other), SQLITE_OK);
    // RAISE(ABORT) undoes only the statement that hit it and leaves the transaction open. Deletes
    // made earlier in the same transaction come back only if the store rolls it back.
    const QByteArray trigger = "CREATE TRIGGER refuse BEFORE DELETE ON clip WHEN old.id = '" + ids.last().toUtf8() +
                               "' BEGIN SELECT RAISE(ABORT, 'refused'); END";
    ASSERT_EQ(sqlite3_exec(other, trigger.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store().remove(ids.mid(250)).ok());
    EXPECT_EQ(store().count().value(), 50) << "all or none";
    sqlite3_exec(other, "DROP TRIGGER refuse", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}
