/*
 * Checks permission bits on real files and folders, both those the log and the preferences create
 * and existing ones that are tightened afterwards. The umask or the exact mode is set first, so
 * the results do not depend on the session that runs the tests.
 */
#include "core/Defaults.h"
#include "core/Log.h"
#include "core/Paths.h"
#include "core/PrivateFiles.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

void writeFile(const QString &path, mode_t mode)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("content");
    file.close();
    // The umask limits the mode a new file gets, so chmod sets the exact one afterwards.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

} // namespace

// Guards against: other users of the machine reading the log and the preferences because
// they were created under the session's umask (022 gave 0755 folders and 0644 files).
TEST(PrivateFiles, theLogAndThePreferencesAreForTheUserAlone)
{
    UmaskGuard umask(022);
    // Drained before the folder is removed, so that no waiting line brings it back early, and
    // again after the write, so that the file exists when its mode is read.
    Log::drain();
    QDir(Paths::logDirectory()).removeRecursively();
    Log::write(QStringLiteral("first line"));
    Log::drain();
    EXPECT_EQ(fileMode(Paths::logDirectory()), 0700u);
    EXPECT_EQ(fileMode(Log::path()), 0600u);

    QTemporaryDir folder;
    const QString config = folder.path() + u"/config";
    // Neither folder exists yet, so the write has to create both levels, and each is checked for
    // its own mode.
    Defaults defaults(config + u"/Snipwell/Snipwell.json");
    defaults.setValue(QStringLiteral("mcpEnabled"), true);
    EXPECT_EQ(fileMode(config), 0700u);
    EXPECT_EQ(fileMode(config + u"/Snipwell"), 0700u);
    EXPECT_EQ(fileMode(defaults.filePath()), 0600u);
    defaults.setValue(QStringLiteral("mcpEnabled"), false);
    EXPECT_EQ(fileMode(defaults.filePath()), 0600u) << "a file replaced by the next write stays private";
}

// Guards against: the files of earlier versions staying readable by everyone.
TEST(PrivateFiles, tighteningTakesAccessAwayFromGroupAndOthersOnly)
{
    QTemporaryDir folder;
    const QString data = folder.path() + u"/data";
    ASSERT_TRUE(QDir().mkpath(data + u"/blobs"));
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(data + u"/blobs").constData(), 0775), 0);
    writeFile(data + u"/snipwell.sqlite", 0644);
    writeFile(data + u"/blobs/A.png", 0664);
    writeFile(data + u"/private", 0600);
    writeFile(folder.path() + u"/outside", 0644);
    ASSERT_TRUE(QFile::link(folder.path() + u"/outside", data + u"/blobs/link.png"));

    // The four changes are data, blobs, snipwell.sqlite and A.png. The file "private" already has
    // 0600, the link is passed over, and the missing path adds nothing to the count.
    EXPECT_EQ(PrivateFiles::tighten({data, folder.path() + u"/missing"}), 4);
    EXPECT_EQ(fileMode(data), 0700u);
    EXPECT_EQ(fileMode(data + u"/blobs"), 0700u);
    EXPECT_EQ(fileMode(data + u"/snipwell.sqlite"), 0600u);
    EXPECT_EQ(fileMode(data + u"/blobs/A.png"), 0600u);
    EXPECT_EQ(fileMode(data + u"/private"), 0600u);
    EXPECT_EQ(fileMode(folder.path() + u"/outside"), 0644u) << "a link is not followed out of the folder";
    EXPECT_EQ(PrivateFiles::tighten({data}), 0) << "nothing left to change";
}
