// The X11 clipboard through QtPasteboard, against xclip on a private Xvfb.
#include "TestEnvironment.h"
#include "platform/linux/QtPasteboard.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

QByteArray png()
{
    return testPng(12, 8);
}

} // namespace

TEST(QtPasteboard, seesOtherProgramsCopies)
{
    QtPasteboard pasteboard;
    int hints = 0;
    pasteboard.setChangedHandler([&hints] { ++hints; });
    const qint64 before = pasteboard.changeCount();

    copyWithXclip("copied elsewhere ✓");
    ASSERT_TRUE(waitUntil([&] { return pasteboard.changeCount() > before; }));
    EXPECT_EQ(pasteboard.text(), u"copied elsewhere ✓"_qs);
    EXPECT_TRUE(pasteboard.types().contains(u"text/plain"));
    EXPECT_FALSE(pasteboard.types().contains(u"TARGETS"));
    EXPECT_GE(hints, 1);

    const qint64 afterText = pasteboard.changeCount();
    copyWithXclip(png(), u"image/png"_qs);
    ASSERT_TRUE(waitUntil([&] { return pasteboard.changeCount() > afterText; }));
    EXPECT_EQ(pasteboard.types(), QStringList{u"image/png"_qs});
    EXPECT_EQ(pasteboard.data(u"image/png"_qs), png());

    const qint64 afterImage = pasteboard.changeCount();
    copyWithXclip("file:///tmp/a%20b.txt\r\nhttps://example.com/\r\nfile:///etc/hosts\r\n", u"text/uri-list"_qs);
    ASSERT_TRUE(waitUntil([&] { return pasteboard.changeCount() > afterImage; }));
    EXPECT_EQ(pasteboard.filePaths(), (QStringList{u"/tmp/a b.txt"_qs, u"/etc/hosts"_qs}));
}

// Guards against: a write that other programs cannot paste, or that counts more than once.
TEST(QtPasteboard, writesAreServedToOtherPrograms)
{
    QtPasteboard pasteboard;
    const qint64 before = pasteboard.changeCount();
    pasteboard.writeText(u"from the stash"_qs, QByteArray("{\\rtf1 from the stash}"));
    EXPECT_EQ(pasteboard.changeCount(), before + 1) << "counted inside the write, once";
    EXPECT_EQ(pasteWithXclip(u"UTF8_STRING"_qs), "from the stash");
    EXPECT_EQ(pasteWithXclip(u"text/rtf"_qs), "{\\rtf1 from the stash}");

    pasteboard.writeFiles({u"/tmp/a b.txt"_qs});
    EXPECT_EQ(pasteWithXclip(u"text/uri-list"_qs).trimmed(), "file:///tmp/a%20b.txt");

    pasteboard.writeImage(png());
    EXPECT_EQ(QImage::fromData(pasteWithXclip(u"image/png"_qs)).size(), QSize(12, 8));

    const qint64 beforeClear = pasteboard.changeCount();
    pasteboard.clear();
    EXPECT_EQ(pasteboard.changeCount(), beforeClear + 1) << "an own clear is a change";
    EXPECT_TRUE(pasteboard.types().isEmpty());
}
