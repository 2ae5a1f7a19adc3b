// Screenshot files saved into a watched folder become screenshot clips.
#include "capture/Screenshots.h"
#include "core/Defaults.h"
#include "core/Log.h"
#include "core/Prefs.h"

#include "TestEnvironment.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

// Runs Screenshots on a real folder with a real store in a second one, so the image files the
// store writes do not themselves change the watched folder.
class ScreenshotsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Defaults::shared().remove(PrefKey::saveScreenshots);
        // Set before the watcher is built. Watching starts only with startWatching(), which lets a
        // test put files in the folder first or change a preference.
        Prefs::setValue(PrefKey::screenshotFolder, m_watched.path());
        m_store = std::move(Store::open(m_data.path(), 5000)).value();
        m_screenshots = std::make_unique<Screenshots>(*m_store, [this](const Clip &clip) { m_saved.append(clip); });
        clearLog();
    }

    void TearDown() override
    {
        // The watcher goes first, so it is no longer there when the preferences it follows are
        // removed. They are shared by the process and must not keep the path of a deleted
        // temporary folder.
        m_screenshots.reset();
        Defaults::shared().remove(PrefKey::screenshotFolder);
        Defaults::shared().remove(PrefKey::saveScreenshots);
    }

    bool startWatching()
    {
        m_screenshots->start();
        // start() may return before the watch is in place; folder() stays empty until then. Files
        // written earlier could end up in the first snapshot and would never be imported.
        return waitUntil([&] { return !m_screenshots->folder().isEmpty(); });
    }

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_watched.path() + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The file is closed when it goes out of scope here, so its content is complete once the
        // caller has the path.
        return path;
    }

    static QByteArray encoded(const QImage &image, const char *format)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return bytes;
    }

    // Lets the watcher see the folder change, look twice (the file has stopped changing)
    // and read the file.
    void settle() { waitUntil([] { return false; }, Screenshots::scanDelayMs + 2 * Screenshots::recheckDelayMs + 400); }

    QList<Clip> history() { return m_store->recent(50).value(); }

    QTemporaryDir m_watched;
    QTemporaryDir m_data;
    std::unique_ptr<Store> m_store;
    std::unique_ptr<Screenshots> m_screenshots;
    QList<Clip> m_saved;
};

} // namespace

TEST_F(ScreenshotsTest, newScreenshotsAreImportedOnceAndOthersNever)
{
    // Part of the snapshot taken at the start, so it is never imported although its name fits.
    write(u"Screenshot from 2026-12-15 09-00-00.png"_qs, testPng(20, 10)); // there before
    ASSERT_TRUE(startWatching());
    EXPECT_EQ(logMessages(), QStringList{u"screenshots: watching "_qs + QFileInfo(m_watched.path()).fileName()});

    const QByteArray png = testPng(64, 48);
    write(u"Screenshot from 2026-12-16 10-00-00.png"_qs, png);
    // A PNG like the one before, but neither its name nor an attribute marks it as a screenshot.
    write(u"holiday.png"_qs, testPng(30, 30));
    settle();
    ASSERT_EQ(m_saved.size(), 1);
    const Clip clip = m_saved[0];
    EXPECT_TRUE(clip.isScreenshot);
    EXPECT_EQ(clip.sourceName, u"Screenshot"_qs);
    EXPECT_EQ(clip.sourceBundleID, Screenshots::sourceAppId);
    EXPECT_EQ(clip.imageWidth, 64);
    QFile blob(m_store->blobsDirectory() + u'/' + clip.imageFile.value_or(QString()));
    ASSERT_TRUE(blob.open(QIODevice::ReadOnly));
    EXPECT_EQ(blob.readAll(), png) << "a PNG is kept byte for byte";

    // Not an image, but it makes the watcher go through the folder again, which must not import
    // the first screenshot twice.
    write(u"another.txt"_qs, "changes the folder again");
    settle();
    EXPECT_EQ(history().size(), 1) << "imported once; the unmarked image never";
    EXPECT_TRUE(logMessages().contains(u"screenshot saved: image 64x48"_qs));
}

TEST_F(ScreenshotsTest, aFileMarkedByItsAttributeIsImported)
{
    ASSERT_TRUE(startWatching());
    const QString path = write(u"capture-0001.png"_qs, testPng(16, 16));
    settle();
    // The name alone does not qualify. The file must not be written off either, since it may be
    // marked later.
    ASSERT_TRUE(m_saved.isEmpty());
    // Marked after it was written: the next look takes it.
    ASSERT_EQ(setxattr(QFile::encodeName(path).constData(), "user.screenshot", "1", 1, 0), 0) << "user xattrs";
    // Setting an attribute adds no entry to the folder, so a new file is written to bring about
    // the next look.
    write(u"nudge"_qs, "x");
    settle();
    EXPECT_EQ(m_saved.size(), 1);
}

TEST_F(ScreenshotsTest, otherFormatsAreStoredAsPngAndOversizedOnesSkipped)
{
    ASSERT_TRUE(startWatching());
    QImage photo(120, 80, QImage::Format_RGB32);
    photo.fill(QColor(200, 90, 30));
    // Fits by name but is no PNG, so the store must receive a converted image.
    write(u"Screenshot_20261216_101500.jpg"_qs, encoded(photo, "JPEG"));

    // Noise does not compress: its PNG is over 25 MiB.
    QImage noise(2900, 2400, QImage::Format_ARGB32);
    // A fixed seed gives the same noise in each run.
    QRandomGenerator random(7);
    // Each pixel takes 4 random bytes: 2900 x 2400 x 4 is 27,840,000 bytes, above the 26,214,400
    // of 25 MiB.
    for (int y = 0; y < noise.height(); ++y)
        random.fillRange(reinterpret_cast<quint32 *>(noise.scanLine(y)), noise.width());
    write(u"Screenshot huge.png"_qs, encoded(noise, "PNG"));
    // Waits for three messages: watching, one saved and one refused. Handling the large image can
    // take longer than settle() allows.
    waitUntil([&] { return logMessages().size() >= 3; }, 10000);

    ASSERT_EQ(m_saved.size(), 1);
    QFile blob(m_store->blobsDirectory() + u'/' + m_saved[0].imageFile.value_or(QString()));
    ASSERT_TRUE(blob.open(QIODevice::ReadOnly));
    EXPECT_TRUE(blob.readAll().startsWith("\x89PNG"));
    EXPECT_EQ(m_saved[0].imageHeight, 80);
    EXPECT_TRUE(logMessages().contains(u"screenshots: could not read Screenshot huge.png"_qs))
        << logMessages().join(u'\n').toStdString();
}

TEST_F(ScreenshotsTest, switchingOffStopsAndSwitchingOnTakesANewSnapshot)
{
    ASSERT_TRUE(startWatching());
    Prefs::setValue(PrefKey::saveScreenshots, false);
    // Calling start() again applies the changed preference: switched off, it stops the watch and
    // folder() becomes empty.
    m_screenshots->start();
    EXPECT_EQ(m_screenshots->folder(), QString());
    write(u"Screenshot while off.png"_qs, testPng(10, 10));
    settle();
    EXPECT_TRUE(m_saved.isEmpty());

    Prefs::setValue(PrefKey::saveScreenshots, true);
    // The new snapshot takes in the file written while off. The widths tell the two apart: 10 must
    // not arrive, 11 must.
    ASSERT_TRUE(startWatching());
    write(u"Screenshot after.png"_qs, testPng(11, 11));
    settle();
    ASSERT_EQ(m_saved.size(), 1);
    EXPECT_EQ(m_saved[0].imageWidth, 11) << "the one taken while off is not imported";
}

TEST_F(ScreenshotsTest, theFolderFallsBackToPictures)
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // A chosen folder that does not exist is passed over for Screenshots inside Pictures, and that
    // one, when missing too, for Pictures itself.
    Prefs::setValue(PrefKey::screenshotFolder, QString(m_watched.path() + u"/missing"));
    QDir(pictures + u"/Screenshots").removeRecursively();
    EXPECT_EQ(Screenshots::screenshotFolder(), pictures);
    ASSERT_TRUE(QDir().mkpath(pictures + u"/Screenshots"));
    EXPECT_EQ(Screenshots::screenshotFolder(), pictures + u"/Screenshots");
    // Once the chosen folder exists, it wins even though Pictures/Screenshots is there as well.
    Prefs::setValue(PrefKey::screenshotFolder, m_watched.path());
    EXPECT_EQ(Screenshots::screenshotFolder(), m_watched.path());
}

// Guards against: a FIFO that hangs the app until something writes to it, a link to
// /dev/zero read until memory runs out, and a huge file read whole on the main thread.
TEST_F(ScreenshotsTest, onlyRegularFilesInTheFolderAreRead)
{
    QTemporaryDir elsewhere;
    const QByteArray png = testPng(33, 22);
    {
        QFile outside(elsewhere.path() + u"/outside.png");
        ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
        outside.write(testPng(44, 44));
    }
    ASSERT_TRUE(startWatching());
    // Its own name does not mark it as a screenshot, so a clip 33 wide can only come through the
    // link "Screenshot inside.png".
    write(u"linked target.png"_qs, png);
    // Opening a FIFO for reading normally blocks until a writer comes, so it has to be recognised
    // before it is opened.
    ASSERT_EQ(mkfifo(QFile::encodeName(m_watched.path() + u"/Screenshot fifo.png").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(u"/dev/zero"_qs, m_watched.path() + u"/Screenshot zero.png"));
    // The target is a regular PNG, but it lies outside the watched folder, so the link is refused
    // like the device.
    ASSERT_TRUE(QFile::link(elsewhere.path() + u"/outside.png", m_watched.path() + u"/Screenshot outside.png"));
    ASSERT_TRUE(QFile::link(m_watched.path() + u"/linked target.png", m_watched.path() + u"/Screenshot inside.png"));
    {
        // Sparse: 1 GiB on the file system's word, no disk.
        QFile huge(m_watched.path() + u"/Screenshot huge.png");
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        // 1,073,741,824 bytes by its reported size, far over the image bound, so it is refused as
        // unreadable.
        ASSERT_TRUE(huge.resize(qint64(1) << 30));
    }

    int turns = 0;
    // Six messages end the wait: watching, three skipped, one unreadable and one saved. Turns
    // count how often the condition was checked; a blocking read on this thread would keep that
    // number low.
    waitUntil([&] {
        ++turns;
        return logMessages().size() >= 6;
    }, 5000);
    EXPECT_GT(turns, 100) << "the event loop kept running";
    const QStringList lines = logMessages();
    for (const char *name : {"Screenshot fifo.png", "Screenshot zero.png", "Screenshot outside.png"})
        EXPECT_TRUE(lines.contains(u"screenshots: skipped "_qs + QString::fromLatin1(name) + u" (not a regular file)"))
            << name << "\n" << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(u"screenshots: could not read Screenshot huge.png"_qs)) << lines.join(u'\n').toStdString();
    ASSERT_EQ(m_saved.size(), 1) << "a link to a regular file in the folder is a screenshot";
    EXPECT_EQ(m_saved[0].imageWidth, 33);
}

// Guards against: a screenshot read half-written, logged as unreadable and never tried again.
TEST_F(ScreenshotsTest, aScreenshotStillBeingWrittenIsImportedOnceComplete)
{
    ASSERT_TRUE(startWatching());
    const QByteArray png = testPng(50, 40);
    // Half a PNG under a fitting name. It must stay a candidate until it is complete.
    const QString path = write(u"Screenshot slow.png"_qs, png.left(png.size() / 2));
    // The writer stops for longer than a look, then finishes.
    waitUntil([] { return false; }, Screenshots::scanDelayMs + Screenshots::recheckDelayMs + 200);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(png.mid(png.size() / 2));
    }
    ASSERT_TRUE(waitUntil([&] { return !m_saved.isEmpty(); }, 5000)) << logMessages().join(u'\n').toStdString();
    EXPECT_EQ(m_saved[0].imageWidth, 50);
    // The half-written state must not be logged as a failure either.
    EXPECT_FALSE(logMessages().join(u'\n').contains(u"could not read")) << logMessages().join(u'\n').toStdString();
}

TEST_F(ScreenshotsTest, aLeadingTildeIsTheHomeFolder)
{
    // The folder has to exist, because a missing one would make screenshotFolder() fall back to
    // Pictures.
    ASSERT_TRUE(QDir().mkpath(QDir::homePath() + u"/Shots"));
    Prefs::setValue(PrefKey::screenshotFolder, u"~/Shots"_qs);
    EXPECT_EQ(Screenshots::screenshotFolder(), QDir::homePath() + u"/Shots");
}

// Guards against: a screenshot that came while the disk was full marked as seen and never
// imported, once there was room again.
TEST_F(ScreenshotsTest, aScreenshotTheStoreCouldNotSaveIsTriedAgain)
{
    // Shortened before watching starts, so that several tries fit into the test.
    m_screenshots->setSaveRetryDelay(400);
    ASSERT_TRUE(startWatching());
    // A file where the image folder belongs: every image write fails, as on a full disk.
    const QString blobs = m_store->blobsDirectory();
    ASSERT_TRUE(QDir(blobs).removeRecursively());
    {
        // The blocker is closed at the end of this block but stays on disk, where it keeps the
        // folder from being used.
        QFile blocker(blobs);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    write(u"Screenshot while full.png"_qs, testPng(41, 17));
    // Two settles last longer than 800 ms, so with a delay of 400 ms the save is tried again while
    // it still fails.
    settle();
    settle();
    EXPECT_TRUE(m_saved.isEmpty());
    EXPECT_EQ(logMessages().filter(u"screenshot save failed: "_qs).size(), 1)
        << "logged once, however often it is tried: " << logMessages().join(u'\n').toStdString();

    ASSERT_TRUE(QFile::remove(blobs));
    ASSERT_TRUE(QDir().mkpath(blobs));
    // Nothing in the watched folder changes any more, so the import has to come from the timed
    // retry.
    ASSERT_TRUE(waitUntil([&] { return m_saved.size() == 1; }, 10000)) << "imported once there is room";
    EXPECT_EQ(m_saved[0].imageWidth, 41);
    // Longer than one retry delay, so a retry still pending after the success would show up as a
    // second clip.
    settle();
    EXPECT_EQ(history().size(), 1) << "and only once";
}

// Guards against: a screenshot folder made after the start (GNOME makes one at the first
// screenshot) never watched until the next restart.
TEST_F(ScreenshotsTest, aFolderMadeLaterIsWatchedOnceItExists)
{
    const QString later = m_watched.path() + u"/later"_qs;
    Prefs::setValue(PrefKey::screenshotFolder, later);
    // Succeeds although the folder is missing: folder() then names another one, watched in the
    // meantime.
    ASSERT_TRUE(startWatching());
    EXPECT_TRUE(logMessages().contains(u"screenshots: "_qs + later + u" does not exist yet; watching for it"))
        << logMessages().join(u'\n').toStdString();
    EXPECT_NE(m_screenshots->folder(), later);

    // The folder and its first file are made without a pause, so the file may be there before the
    // watcher turns to the new folder. It must then count as new, not as part of a first snapshot.
    ASSERT_TRUE(QDir().mkpath(later));
    const QString shot = later + u"/Screenshot from 2026-12-16 11-00-00.png"_qs;
    {
        QFile file(shot);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testPng(23, 19));
    }
    ASSERT_TRUE(waitUntil([&] { return m_saved.size() == 1; }, 10000)) << logMessages().join(u'\n').toStdString();
    EXPECT_EQ(m_screenshots->folder(), later);
    EXPECT_EQ(m_saved[0].imageWidth, 23) << "what came with the new folder is new";
}
