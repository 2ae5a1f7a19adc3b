#include "store/Clip.h"
#include "store/ClipRow.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

Clip makeText(const QString &text)
{
    return Clip::make(Clip::Kind::text, text, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                      false, QDateTime::currentDateTimeUtc());
}

QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

TEST(Clip, makeGivesAFreshIdentityAndAKindedContentHash)
{
    const QDateTime now = QDateTime(QDate(2025, 6, 18), QTime(9, 41, 7, 123), Qt::UTC);
    const Clip text = Clip::make(Clip::Kind::text, QStringLiteral("abc"), QByteArray("{\\rtf1}"), std::nullopt,
                                 std::nullopt, QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"),
                                 false, now);
    const Clip files = Clip::make(Clip::Kind::files, QStringLiteral("abc"), std::nullopt, std::nullopt, std::nullopt,
                                  std::nullopt, std::nullopt, false, now);
    const Clip image = Clip::make(Clip::Kind::image, std::nullopt, std::nullopt, QByteArray("PNGDATA"),
                                  QSize(20, 10), std::nullopt, std::nullopt, true, now);

    EXPECT_EQ(text.hash, sha256("textabc"));
    EXPECT_EQ(files.hash, sha256("filesabc"));
    EXPECT_EQ(image.hash, sha256("imagePNGDATA"));
    EXPECT_EQ(text.hash, makeText(QStringLiteral("abc")).hash) << "RTF and source must not enter the hash";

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
    absentText.text.reset();
    Clip image;
    image.kind = Clip::Kind::image;
    Clip files;
    files.kind = Clip::Kind::files;
    files.text = QStringLiteral("/a\n\n/b\n");

    EXPECT_EQ(makeText(QStringLiteral("hello")).summary(), u"text, 5 chars");
    EXPECT_EQ(makeText(QString::fromUtf8("cafe\u0301")).summary(), u"text, 4 chars");
    EXPECT_EQ(absentText.summary(), u"text, 0 chars");
    EXPECT_EQ(image.summary(), u"image 0x0");
    EXPECT_EQ(files.summary(), u"2 file(s)");
    EXPECT_EQ(files.filePaths(), (QStringList{u"/a"_qs, u"/b"_qs}));
    EXPECT_TRUE(makeText(QStringLiteral("/a\n/b")).filePaths().isEmpty());
}

TEST(Clip, sourceLabel)
{
    Clip clip = makeText(QStringLiteral("x"));
    EXPECT_EQ(clip.sourceLabel(), std::nullopt);
    clip.sourceName = QStringLiteral("Terminal");
    EXPECT_EQ(clip.sourceLabel(), u"Terminal"_qs);
    clip.sourceDetail = QString();
    EXPECT_EQ(clip.sourceLabel(), u"Terminal"_qs) << "an empty detail is no detail";
    clip.sourceDetail = QStringLiteral("claude");
    EXPECT_EQ(clip.sourceLabel(), u"Terminal: claude"_qs);
    clip.sourceName.reset();
    EXPECT_EQ(clip.sourceLabel(), u"Velvix: claude"_qs);
}

TEST(Clip, isLink)
{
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
    files.kind = Clip::Kind::files;
    EXPECT_FALSE(files.isLink());
}

TEST(ClipRow, datesKeepMillisecondsThroughTheStoredForm)
{
    const QDateTime date(QDate(2025, 6, 18), QTime(9, 41, 7, 123), Qt::UTC);
    EXPECT_EQ(ClipRow::formatDate(date), u"2025-06-18 09:41:07.123");
    EXPECT_EQ(ClipRow::parseDate(ClipRow::formatDate(date)), date);
    EXPECT_EQ(ClipRow::formatDate(date.toOffsetFromUtc(7200)), u"2025-06-18 09:41:07.123");
    EXPECT_EQ(ClipRow::parseDate(u"2025-06-18 09:41:07"_qs), QDateTime(QDate(2025, 6, 18), QTime(9, 41, 7), Qt::UTC));
    for (const QString &bad : {u"2025-06-18"_qs, u"2025-13-18 09:41:07.123"_qs, u"2025-06-18T09:41:07.123"_qs,
                               u"20x5-06-18 09:41:07.123"_qs})
        EXPECT_EQ(ClipRow::parseDate(bad), std::nullopt) << qPrintable(bad);
}
