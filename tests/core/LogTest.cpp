#include "core/Log.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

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
