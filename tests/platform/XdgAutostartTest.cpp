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

// The entry at the path as the desktop's own checker judges it: empty when valid.
QString validationErrors(const QString &entry)
{
    QProcess validate;
    validate.start(u"desktop-file-validate"_qs, {entry});
    // A checker that is missing or hangs for 10 seconds gives a non-empty text, so the caller's
    // comparison with an empty string fails rather than taking the entry as valid.
    if (!validate.waitForFinished(10000))
        return u"desktop-file-validate did not run"_qs;
    return validate.exitCode() == 0 ? QString() : QString::fromUtf8(validate.readAllStandardOutput() + validate.readAllStandardError());
}

} // namespace

// Guards against: an entry the desktop refuses, or a folder name that changes what the entry
// runs (a newline in it started a second line, a command of its own, at login).
TEST(XdgAutostartTest, enablingWritesAValidEntryAndDisablingRemovesIt)
{
    for (const QString &name : {u"my \"apps\" $(x) `y` 100%"_qs, u"two\nExec=/bin/false"_qs, u"tab\there \\ back"_qs}) {
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir folder;
        const QString weirdFolder = folder.path() + u'/' + name;
        // mkpath rather than mkdir: the second name holds slashes, so it becomes nested folders,
        // "two\nExec=" with bin and false below it.
        ASSERT_TRUE(QDir().mkpath(weirdFolder));
        const QString executable = makeExecutable(weirdFolder + u"/snipwell");
        XdgAutostart autostart(executable);
        // An entry left by an earlier test would make the first status wrong. The result is
        // ignored because there may be nothing to remove.
        QFile::remove(XdgAutostart::entryPath());
        EXPECT_EQ(autostart.status(), platform::LoginItem::Status::notRegistered);

        ASSERT_TRUE(autostart.setEnabled(true).ok());
        EXPECT_EQ(autostart.status(), platform::LoginItem::Status::enabled);
        EXPECT_TRUE(XdgAutostart::entryPath().startsWith(testHome()));
        QFile entry(XdgAutostart::entryPath());
        ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
        const QByteArray text = entry.readAll();
        // Only an Exec= at the start of a line counts. Written raw, the second folder name would
        // give two. Escaped, its line break is a backslash and an n, so the Exec= inside the path
        // follows the letter n and the count stays 1.
        EXPECT_EQ(text.count("\nExec="), 1) << text.toStdString();
        EXPECT_TRUE(text.contains(QByteArray("\nExec=" + XdgAutostart::execValue(executable).value().toUtf8() + '\n')))
            << text.toStdString();
        EXPECT_EQ(validationErrors(XdgAutostart::entryPath()), QString());

        ASSERT_TRUE(autostart.setEnabled(false).ok());
        EXPECT_FALSE(QFile::exists(XdgAutostart::entryPath()));
        EXPECT_EQ(autostart.status(), platform::LoginItem::Status::notRegistered);
        EXPECT_TRUE(autostart.setEnabled(false).ok()) << "turning off what is off is no failure";
    }
}

TEST(XdgAutostartTest, execValueEscapesWhatTheDesktopWouldReadOtherwise)
{
    // The raw strings are the value as it stands in the entry. Quoting puts a backslash before $,
    // a quote or a backslash, and the entry's own escaping then doubles each backslash: $ becomes
    // \\$, and one backslash in the path becomes four. A percent sign is doubled because a single
    // one starts a field code. Line breaks, tabs and returns become two-character escapes, and é
    // passes unchanged.
    const struct {
        const char *path;
        const char *exec;
    } cases[] = {
        {"/usr/bin/snipwell", R"("/usr/bin/snipwell")"},
        {"/opt/my apps/snipwell", R"("/opt/my apps/snipwell")"},
        {"/home/a$(rm -rf ~)/snipwell", R"("/home/a\\$(rm -rf ~)/snipwell")"},
        {"/home/\"q\"/100%/snipwell", R"("/home/\\"q\\"/100%%/snipwell")"},
        {"/home/back\\slash/snipwell", R"("/home/back\\\\slash/snipwell")"},
        {"/home/line\nbreak/snipwell", R"("/home/line\nbreak/snipwell")"},
        {"/home/tab\tand\rreturn/snipwell", R"("/home/tab\tand\rreturn/snipwell")"},
        {"/home/caf\xc3\xa9/snipwell", "\"/home/caf\xc3\xa9/snipwell\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(XdgAutostart::execValue(QString::fromUtf8(c.path)).value(), QString::fromUtf8(c.exec)) << c.path;
}

// Guards against: a path no entry can hold written anyway (an entry the desktop refuses)
// while Settings says "enabled".
TEST(XdgAutostartTest, aPathNoEntryCanHoldIsRefused)
{
    // The byte 0xff occurs in no valid UTF-8, yet Linux allows it in a file name.
    const QString notUtf8 = QFile::decodeName("/opt/bad\xff/snipwell");
    // Unlike tab, line feed and return, which the table above expects escaped, the bell character
    // has no escape in a desktop entry.
    const QString control = u"/opt/bell\x07/snipwell"_qs;
    for (const QString &executable : {notUtf8, control}) {
        QFile::remove(XdgAutostart::entryPath());
        XdgAutostart autostart(executable);
        const Result<void> refused = autostart.setEnabled(true);
        ASSERT_FALSE(refused.ok());
        EXPECT_TRUE(refused.error().text.contains(u"autostart entry cannot hold"_qs)) << qPrintable(refused.error().text);
        EXPECT_FALSE(QFile::exists(XdgAutostart::entryPath()));
        // Which of the other statuses it is stays open, since neither path names a real program
        // here.
        EXPECT_NE(autostart.status(), platform::LoginItem::Status::enabled);
        EXPECT_FALSE(XdgAutostart::execValue(executable).ok());
    }
}

TEST(XdgAutostartTest, aGoneExecutableIsNotFoundAndAnEntryThatCannotBeWrittenFails)
{
    QTemporaryDir folder;
    const QString executable = makeExecutable(folder.path() + u"/snipwell");
    XdgAutostart autostart(executable);
    ASSERT_TRUE(autostart.setEnabled(true).ok());
    QFile::remove(executable);
    // The entry is still on disk, so this is notFound and not notRegistered. Turning it off must
    // work all the same, as the next line checks.
    EXPECT_EQ(autostart.status(), platform::LoginItem::Status::notFound);
    ASSERT_TRUE(autostart.setEnabled(false).ok());

    // A file where the autostart folder belongs: nothing can be written there (even by root).
    const QString autostartFolder = QFileInfo(XdgAutostart::entryPath()).absolutePath();
    ASSERT_TRUE(QDir(autostartFolder).removeRecursively());
    QFile blocker(autostartFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // This program exists, so a missing executable can't be the reason for the refusal.
    const Result<void> refused = XdgAutostart(makeExecutable(folder.path() + u"/other")).setEnabled(true);
    // The blocking file goes before the checks, so later tests can create the folder again.
    QFile::remove(autostartFolder);
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(!refused.ok() && refused.error().text.contains(u"autostart"_qs));
    // The first program is gone as well, but with no entry the answer is notRegistered: notFound
    // needs an entry.
    EXPECT_EQ(autostart.status(), platform::LoginItem::Status::notRegistered);
}
