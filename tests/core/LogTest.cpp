#include "core/Log.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

QStringList logLines()
{
    Log::drain();
    QFile file(Log::path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n');
}

} // namespace

// Guards against: a fresh installation (no log folder) losing its first lines, and later
// lines replacing instead of appending.
TEST(Log, firstLineCreatesTheFileAndLaterLinesAppend)
{
    QFile::remove(Log::path());
    Log::write(QStringLiteral("first"));
    Log::write(QStringLiteral("second"));

    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 3); // two lines and the empty text after the final line feed
    const QRegularExpression format(QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ first$)"));
    EXPECT_TRUE(format.match(lines[0]).hasMatch()) << qPrintable(lines[0]);
    EXPECT_TRUE(lines[1].endsWith(u"Z second"));
    EXPECT_EQ(lines[2], QString());
}

// Guards against: lines from one thread arriving out of order under load.
TEST(Log, manyLinesKeepCallOrder)
{
    QFile::remove(Log::path());
    for (int i = 0; i < 500; ++i)
        Log::write(u"line " + QString::number(i));
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 501);
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE(lines[i].endsWith(u" line " + QString::number(i))) << qPrintable(lines[i]);
}

TEST(Log, lineFeedInsideAMessageIsWrittenAsIs)
{
    QFile::remove(Log::path());
    Log::write(QStringLiteral("one\ntwo"));
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(u" one"));
    EXPECT_EQ(lines[1], u"two");
}

// Guards against: the app log growing without end (a local program can make it write a
// line at will).
TEST(Log, logMovesAsideOnceItPassesFiveMebibytes)
{
    clearLog();
    QDir().mkpath(QFileInfo(Log::path()).absolutePath());
    {
        QFile big(Log::path());
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write(QByteArray(Log::rotationSize + 1, 'o'));
        QFile older(Log::path() + u".1");
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("older");
    }
    Log::write(QStringLiteral("after the move"));
    Log::drain();
    EXPECT_EQ(QFileInfo(Log::path() + u".1").size(), Log::rotationSize + 1) << "the older one is replaced";
    EXPECT_EQ(logMessages(), QStringList{u"after the move"_qs});

    Log::write(QStringLiteral("and the next line appends"));
    EXPECT_EQ(logMessages().size(), 2);
    QFile::remove(Log::path() + u".1");
}

// Guards against: a FIFO in place of the log blocking the log's queue for good (and the quit
// that waits for it), or a link making Snipwell write into another file. Whatever is not a
// regular file goes aside like a full log, and the next line starts a fresh file.
TEST(Log, whatIsNotARegularFileIsMovedAsideNotWrittenTo)
{
    QTemporaryDir elsewhere;
    const QString target = elsewhere.path() + u"/notes.txt";
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("mine");
    }
    const struct {
        const char *name;
        std::function<bool(const QString &)> make;
    } cases[] = {
        {"fifo", [](const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"link_to_a_file_elsewhere", [&](const QString &path) { return QFile::link(target, path); }},
        {"link_to_dev_null", [](const QString &path) { return QFile::link(u"/dev/null"_qs, path); }},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        clearLog();
        QFile::remove(Log::path());
        // Run alone, no write has made the log's folder yet.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(Log::path()).path()));
        ASSERT_TRUE(row.make(Log::path()));
        Log::write(QStringLiteral("after the swap"));
        Log::drain();
        EXPECT_TRUE(QFileInfo(Log::path()).isFile() && !QFileInfo(Log::path()).isSymLink());
        EXPECT_EQ(logMessages(), QStringList{u"after the swap"_qs});
        EXPECT_TRUE(QFileInfo(Log::path() + u".1").isSymLink() || !QFileInfo(Log::path() + u".1").isFile());
        QFile::remove(Log::path() + u".1");
    }
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "mine");
}
