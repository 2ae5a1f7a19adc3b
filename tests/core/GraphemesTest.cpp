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
