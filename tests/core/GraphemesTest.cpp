/*
 * Checks that text is counted and cut by the characters a reader sees, not by UTF-16 units, with
 * graphemeCount for the number and graphemePrefix for the cut.
 */
#include "core/Graphemes.h"

#include <gtest/gtest.h>

TEST(Graphemes, countsWhatAReaderSeesAsOneCharacter)
{
    const struct {
        const char *name;
        QString text;
        qsizetype count;
    } cases[] = {
        {"empty", QString(), 0},
        {"ascii", QStringLiteral("abc"), 3},
        {"combining_accent", QString::fromUtf8("e\u0301"), 1},
        {"flag_emoji", QString::fromUtf8("\U0001F1E9\U0001F1EA"), 1},
        {"family_emoji", QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467"), 1},
        {"crlf", QStringLiteral("\r\n"), 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(graphemeCount(c.text), c.count) << c.name;
}

TEST(Graphemes, prefixNeverSplitsACharacter)
{
    // Two flags and an x: three characters in nine UTF-16 units. A limit of 1 therefore takes four
    // units, and a limit of 10 returns the whole text.
    const QString flags = QString::fromUtf8("\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7x");
    EXPECT_EQ(graphemePrefix(flags, 1), QString::fromUtf8("\U0001F1E9\U0001F1EA"));
    EXPECT_EQ(graphemePrefix(flags, 3), flags);
    EXPECT_EQ(graphemePrefix(flags, 10), flags);
    EXPECT_EQ(graphemePrefix(QString::fromUtf8("e\u0301e\u0301"), 1), QString::fromUtf8("e\u0301"));
    EXPECT_EQ(graphemePrefix(QStringLiteral("abc"), 0), QString());
    // One character longer than the first window the prefix looks at.
    const QString stacked = u'e' + QString(40, QChar(0x0301));
    EXPECT_EQ(graphemePrefix(stacked + u"xyz", 1), stacked);
    EXPECT_EQ(graphemePrefix(stacked + u"xyz", 2), stacked + u'x');
}
