/*
 * Checks a clip as a plain value and then its trip through a database row. The first tests build
 * clips in memory and read back what is derived from them: hash, summary, source label, link
 * check. The later ones format and parse dates, then insert a fully filled clip into a real
 * database in a temporary folder and read it back through ClipRow under several column orders. The
 * result is compared as a whole Clip, so one misplaced field fails the test.
 */
#include "store/Clip.h"
#include "store/ClipRow.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Leaves every optional part unset and stamps the current time, so callers compare anything but
// the times.
Clip makeText(const QString &text)
{
    return Clip::make(Clip::Kind::text, text, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                      false, QDateTime::currentDateTimeUtc());
}

// Works out the expected digest apart from Clip, as lowercase hex, the form in which the hash
// field is compared.
QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

TEST(Clip, makeGivesAFreshIdentityAndAKindedContentHash)
{
    // A fixed UTC time with milliseconds lets the time checks below ask for exact equality.
    const QDateTime now = QDateTime(QDate(2025, 6, 18), QTime(9, 41, 7, 123), Qt::UTC);
    const Clip text = Clip::make(Clip::Kind::text, QStringLiteral("abc"), QByteArray("{\\rtf1}"), std::nullopt,
                                 std::nullopt, QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"),
                                 false, now);
    // Same text as the clip above, so only the kind can make the two hashes differ.
    const Clip files = Clip::make(Clip::Kind::files, QStringLiteral("abc"), std::nullopt, std::nullopt, std::nullopt,
                                  std::nullopt, std::nullopt, false, now);
    const Clip image = Clip::make(Clip::Kind::image, std::nullopt, std::nullopt, QByteArray("PNGDATA"),
                                  QSize(20, 10), std::nullopt, std::nullopt, true, now);

    // The digest covers the kind's name followed directly by the content, with no separator:
    // "text" and "abc" are hashed as "textabc". For an image the content is its raw bytes.
    EXPECT_EQ(text.hash, sha256("textabc"));
    EXPECT_EQ(files.hash, sha256("filesabc"));
    EXPECT_EQ(image.hash, sha256("imagePNGDATA"));
    EXPECT_EQ(text.hash, makeText(QStringLiteral("abc")).hash) << "RTF and source must not enter the hash";

    // The id is a UUID in uppercase and without braces, unlike the default output of
    // QUuid::toString.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(text.id)
                    .hasMatch())
        << qPrintable(text.id);
    EXPECT_NE(text.id, files.id);
    EXPECT_EQ(text.createdAt, now);
    EXPECT_EQ(text.lastUsedAt, now);
    EXPECT_EQ(image.imageWidth, 20);
    EXPECT_EQ(image.imageHeight, 10);
    EXPECT_TRUE(image.isScreenshot);
    EXPECT_FALSE(image.imageFile) << "the store names the image file";
    EXPECT_FALSE(text.pinned || text.fromMCP || text.ocrText || text.title || text.shortcut);
}

TEST(Clip, summaryNamesTheClipWithoutItsContent)
{
    Clip absentText = makeText(QString());
    // A null QString still counts as a present text, so the optional has to be reset to get a clip
    // with no text at all.
    absentText.text.reset();
    Clip image;
    image.kind = Clip::Kind::image;
    Clip files;
    files.kind = Clip::Kind::files;
    // Splitting at the newlines gives "/a", "", "/b" and "". The empty pieces are dropped, which
    // leaves two paths.
    files.text = QStringLiteral("/a\n\n/b\n");

    EXPECT_EQ(makeText(QStringLiteral("hello")).summary(), u"text, 5 chars");
    // The string holds five UTF-16 units, because the accent is a separate combining mark. The
    // summary counts characters as a reader sees them, so it says 4.
    EXPECT_EQ(makeText(QString::fromUtf8("cafe\u0301")).summary(), u"text, 4 chars");
    EXPECT_EQ(absentText.summary(), u"text, 0 chars");
    EXPECT_EQ(image.summary(), u"image 0x0");
    EXPECT_EQ(files.summary(), u"2 file(s)");
    EXPECT_EQ(files.filePaths(), (QStringList{u"/a"_qs, u"/b"_qs}));
    // The same kind of lines in a text clip give no paths: the kind decides, not the look of the
    // text.
    EXPECT_TRUE(makeText(QStringLiteral("/a\n/b")).filePaths().isEmpty());
}

TEST(Clip, sourceLabel)
{
    Clip clip = makeText(QStringLiteral("x"));
    EXPECT_EQ(clip.sourceLabel(), std::nullopt);
    clip.sourceName = QStringLiteral("Terminal");
    EXPECT_EQ(clip.sourceLabel(), u"Terminal"_qs);
    // This sets the detail to an empty string, which is not the same as leaving it unset; both
    // must give the bare name.
    clip.sourceDetail = QString();
    EXPECT_EQ(clip.sourceLabel(), u"Terminal"_qs) << "an empty detail is no detail";
    clip.sourceDetail = QStringLiteral("claude");
    EXPECT_EQ(clip.sourceLabel(), u"Terminal: claude"_qs);
    // With a detail but no source name, a fixed name takes the place before the colon.
    clip.sourceName.reset();
    EXPECT_EQ(clip.sourceLabel(), u"Velvix: claude"_qs);
}

TEST(Clip, isLink)
{
    // Blanks at either end are tolerated but not inside: two addresses on two lines are each a
    // link alone, yet together they are not. The scheme must be http or https, in either case.
    const struct {
        const char *name;
        const char *text;
        bool expected;
    } cases[] = {
        {"https_address", "https://example.com/a?b=c", true},
        {"http_address", "http://example.com", true},
        {"capital_scheme", "HTTPS://EXAMPLE.COM", true},
        {"blanks_around", "  https://example.com\n", true},
        {"space_inside", "https://example.com/a b", false},
        {"two_lines", "https://a.example\nhttps://b.example", false},
        {"ftp_scheme", "ftp://example.com", false},
        {"mail_address", "mailto:someone@example.com", false},
        {"no_scheme", "example.com", false},
        {"only_spaces", "   ", false},
        {"empty", "", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(makeText(QString::fromUtf8(c.text)).isLink(), c.expected) << c.name;

    Clip files = makeText(QStringLiteral("https://example.com"));
    // The text would pass as a link, so the false result below comes from the kind alone.
    files.kind = Clip::Kind::files;
    EXPECT_FALSE(files.isLink());
}

TEST(ClipRow, datesKeepMillisecondsThroughTheStoredForm)
{
    const QDateTime date(QDate(2025, 6, 18), QTime(9, 41, 7, 123), Qt::UTC);
    EXPECT_EQ(ClipRow::formatDate(date), u"2025-06-18 09:41:07.123");
    EXPECT_EQ(ClipRow::parseDate(ClipRow::formatDate(date)), date);
    // The same instant at two hours ahead reads 11:41:07.123 locally. It must be stored as
    // 09:41:07.123, because the stored form carries no offset and is read back as UTC.
    EXPECT_EQ(ClipRow::formatDate(date.toOffsetFromUtc(7200)), u"2025-06-18 09:41:07.123");
    // The fraction may be missing when reading and then counts as zero milliseconds.
    EXPECT_EQ(ClipRow::parseDate(u"2025-06-18 09:41:07"_qs), QDateTime(QDate(2025, 6, 18), QTime(9, 41, 7), Qt::UTC));
    // In turn: no time part, a month 13, a T in place of the space, and a letter in the year. Each
    // must give nullopt, not a guessed date.
    for (const QString &bad : {u"2025-06-18"_qs, u"2025-13-18 09:41:07.123"_qs, u"2025-06-18T09:41:07.123"_qs,
                               u"20x5-06-18 09:41:07.123"_qs})
        EXPECT_EQ(ClipRow::parseDate(bad), std::nullopt) << qPrintable(bad);
}

// Guards against: a row reader that takes columns by their place in the table, or keeps one
// statement's column positions for another. The table here lists its columns backwards and
// the queries name them in yet other orders; every field must still land where it belongs.
TEST(ClipRow, readsEveryFieldWhateverTheColumnOrder)
{
    QTemporaryDir folder;
    Result<std::unique_ptr<Database>> database = Database::open(folder.path() + u"/order.sqlite", 1000);
    ASSERT_TRUE(database.ok());
    const QStringList tableOrder = {u"isSelection"_qs, u"html"_qs, u"project"_qs, u"sourceDetail"_qs, u"fromMCP"_qs, u"aiTerms"_qs,
                                    u"title"_qs, u"shortcut"_qs, u"ocrText"_qs, u"isScreenshot"_qs, u"hash"_qs,
                                    u"pinned"_qs, u"lastUsedAt"_qs, u"createdAt"_qs, u"sourceName"_qs,
                                    u"sourceBundleID"_qs, u"imageHeight"_qs, u"imageWidth"_qs, u"imageFile"_qs,
                                    u"rtf"_qs, u"text"_qs, u"kind"_qs, u"id"_qs};
    // A text clip would not normally have a size or be a screenshot. They are set here so that
    // those columns hold values too, with 7 and 9 telling width from height. The 5 milliseconds
    // also need zero padding to survive as .005.
    Clip clip = Clip::make(Clip::Kind::text, u"body"_qs, QByteArray("{\\rtf1 body}"), std::nullopt, QSize(7, 9),
                           u"org.example.Editor"_qs, u"Editor"_qs, true, QDateTime(QDate(2025, 6, 18), QTime(9, 41, 7, 5), Qt::UTC));
    // Sixty seconds apart, so swapping the two date columns would show.
    clip.lastUsedAt = clip.createdAt.addSecs(60);
    clip.pinned = true;
    clip.ocrText = u"ocr"_qs;
    clip.shortcut = u"Ctrl+1"_qs;
    clip.title = u"a title"_qs;
    clip.aiTerms = u"terms"_qs;
    clip.fromMCP = true;
    clip.sourceDetail = u"detail"_qs;
    clip.project = u"shop"_qs;
    clip.html = u"<b>body</b>"_qs;
    clip.isSelection = true;
    const Result<void> filled = database.value()->write<void>([&](Connection &connection) -> Result<void> {
        // The columns are declared without types, so SQLite applies no conversion and keeps each
        // value as it was bound.
        if (Result<void> made = connection.execute(u"CREATE TABLE clip (" + tableOrder.join(u", ") + u")"); !made)
            return made;
        return ClipRow::insert(connection, clip);
    });
    ASSERT_TRUE(filled.ok()) << qPrintable(filled.error().text);

    QStringList shuffled = tableOrder;
    // Moves the first seven names to the end, so this query starts at shortcut and ends at title.
    std::rotate(shuffled.begin(), shuffled.begin() + 7, shuffled.end());
    // The third query puts a column that belongs to no field in front, which shifts every other
    // position by one.
    const QStringList queries = {u"SELECT * FROM clip"_qs, u"SELECT " + shuffled.join(u", ") + u" FROM clip",
                                 u"SELECT rowid AS n, * FROM clip"_qs};
    // Twice over, so the second round reads through positions already resolved.
    for (int round = 0; round < 2; ++round) {
        for (const QString &sql : queries) {
            const Result<QList<Clip>> read = database.value()->read<QList<Clip>>([&](Connection &connection) -> Result<QList<Clip>> {
                Result<Statement> statement = connection.prepare(sql);
                if (!statement)
                    return statement.error();
                return ClipRow::readAll(statement.value());
            });
            ASSERT_TRUE(read.ok()) << qPrintable(read.error().text);
            ASSERT_EQ(read.value().size(), 1) << qPrintable(sql);
            EXPECT_EQ(read.value().first(), clip) << qPrintable(sql);
        }
    }

    // The lambda hands back the decoding message as its value, so a failure of the SQL itself
    // stays apart from the decoding error expected here.
    const Result<QString> partial = database.value()->read<QString>([](Connection &connection) -> Result<QString> {
        Result<Statement> statement = connection.prepare(u"SELECT id, kind, hash FROM clip"_qs);
        if (!statement)
            return statement.error();
        // The statement has to stand on a row before ClipRow::read can decode it.
        if (const Result<bool> row = statement.value().step(); !row || !row.value())
            return Error{u"no row"_qs};
        const Result<Clip> decoded = ClipRow::read(statement.value());
        return decoded ? u"decoded"_qs : decoded.error().text;
    });
    ASSERT_TRUE(partial.ok());
    EXPECT_EQ(partial.value(), u"decoding error: column createdAt is missing or NULL");
}
