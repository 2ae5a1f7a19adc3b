// Launch at login as an XDG autostart entry, in the test's private config folder.
#include "platform/linux/XdgAutostart.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>


namespace {

QString makeExecutable(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace

// Guards against: an entry the desktop refuses, or a path that changes what the entry runs.
TEST(XdgAutostartTest, enablingWritesAValidEntryAndDisablingRemovesIt)
{
    QTemporaryDir folder;
    const QString weirdFolder = folder.path() + u"/my \"apps\" $(x) 100%";
    ASSERT_TRUE(QDir().mkpath(weirdFolder));
    const QString executable = makeExecutable(weirdFolder + u"/snipwell");
    XdgAutostart autostart(executable);
    QFile::remove(XdgAutostart::entryPath());
    EXPECT_EQ(autostart.status(), platform::LoginItem::Status::notRegistered);

    ASSERT_TRUE(autostart.setEnabled(true).ok());
    EXPECT_EQ(autostart.status(), platform::LoginItem::Status::enabled);
    EXPECT_TRUE(XdgAutostart::entryPath().startsWith(testHome()));
    QFile entry(XdgAutostart::entryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    const QByteArray execLine = "\nExec=" + XdgAutostart::execValue(executable).toUtf8() + '\n';
    EXPECT_TRUE(text.contains(execLine)) << text.toStdString();
    if (!QStandardPaths::findExecutable(u"desktop-file-validate"_qs).isEmpty()) {
        QProcess validate;
        validate.start(u"desktop-file-validate"_qs, {XdgAutostart::entryPath()});
        ASSERT_TRUE(validate.waitForFinished(10000));
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
    }

    ASSERT_TRUE(autostart.setEnabled(false).ok());
    EXPECT_FALSE(QFile::exists(XdgAutostart::entryPath()));
    EXPECT_EQ(autostart.status(), platform::LoginItem::Status::notRegistered);
    EXPECT_TRUE(autostart.setEnabled(false).ok()) << "turning off what is off is no failure";
}

TEST(XdgAutostartTest, execValueQuotesWhatTheDesktopWouldReadOtherwise)
{
    const struct {
        const char *path;
        const char *exec;
    } cases[] = {
        {"/usr/bin/snipwell", R"("/usr/bin/snipwell")"},
        {"/opt/my apps/snipwell", R"("/opt/my apps/snipwell")"},
        {"/home/a$(rm -rf ~)/snipwell", R"("/home/a\\$(rm -rf ~)/snipwell")"},
        {"/home/\"q\"/100%/snipwell", R"("/home/\\"q\\"/100%%/snipwell")"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(XdgAutostart::execValue(QString::fromUtf8(c.path)), QString::fromUtf8(c.exec)) << c.path;
}

TEST(XdgAutostartTest, aGoneExecutableIsNotFoundAndAnEntryThatCannotBeWrittenFails)
{
    QTemporaryDir folder;
    const QString executable = makeExecutable(folder.path() + u"/snipwell");
    XdgAutostart autostart(executable);
    ASSERT_TRUE(autostart.setEnabled(true).ok());
    QFile::remove(executable);
    EXPECT_EQ(autostart.status(), platform::LoginItem::Status::notFound);
    ASSERT_TRUE(autostart.setEnabled(false).ok());

    // A file where the autostart folder belongs: nothing can be written there (even by root).
    const QString autostartFolder = QFileInfo(XdgAutostart::entryPath()).absolutePath();
    ASSERT_TRUE(QDir(autostartFolder).removeRecursively());
    QFile blocker(autostartFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const Result<void> refused = XdgAutostart(makeExecutable(folder.path() + u"/other")).setEnabled(true);
    QFile::remove(autostartFolder);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(!refused.ok() && refused.error().text.contains(u"autostart"_qs));
    EXPECT_EQ(autostart.status(), platform::LoginItem::Status::notRegistered);
}
