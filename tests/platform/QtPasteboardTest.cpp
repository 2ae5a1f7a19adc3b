// The X11 clipboard through QtPasteboard, against xclip on a private Xvfb.
#include "TestEnvironment.h"
#include "platform/linux/QtPasteboard.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

QByteArray png()
{
    return testPng(12, 8);
}

} // namespace

// Guards against: a change that is looked at by asking its owner on the main thread (an
// owner that never answers froze the app, and its copy went uncounted), and an owner that
// exits being taken for a copy.
TEST(QtPasteboard, countsOtherProgramsCopiesWithoutAskingThem)
{
    QtPasteboard pasteboard;
    EXPECT_TRUE(pasteboard.reportsChanges()) << "Xvfb has XFixes";
    int hints = 0;
    pasteboard.setChangedHandler([&hints] { ++hints; });
    const qint64 before = pasteboard.changeCount();
    copyWithXclip("copied elsewhere");
    ASSERT_TRUE(waitUntil([&] { return pasteboard.changeCount() == before + 1; }));
    EXPECT_GE(hints, 1);

    QProcess owner;
    owner.start(QStringLiteral(HOSTILE_OWNER_BIN), {u"mute"_qs});
    ASSERT_TRUE(owner.waitForReadyRead(10000));
    QElapsedTimer elapsed;
    elapsed.start();
    ASSERT_TRUE(waitUntil([&] { return pasteboard.changeCount() == before + 2; }, 3000))
        << "an owner that answers nothing still makes a change";
    EXPECT_LT(elapsed.elapsed(), 500);

    owner.kill();
    owner.waitForFinished(5000);
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(pasteboard.changeCount(), before + 2) << "the owner's exit is not a copy";
}

// Guards against: a write that other programs cannot paste, or that counts more than once.
TEST(QtPasteboard, writesAreServedToOtherPrograms)
{
    QtPasteboard pasteboard;
    const qint64 before = pasteboard.changeCount();
    pasteboard.writeText(u"from the stash"_qs, QByteArray("{\\rtf1 from the stash}"),
                         u"<b>from</b> the stash"_qs);
    EXPECT_EQ(pasteboard.changeCount(), before + 1) << "counted inside the write, once";
    EXPECT_EQ(pasteWithXclip(u"UTF8_STRING"_qs), "from the stash");
    EXPECT_EQ(pasteWithXclip(u"text/rtf"_qs), "{\\rtf1 from the stash}");
    EXPECT_EQ(pasteWithXclip(u"text/html"_qs), "<b>from</b> the stash");

    pasteboard.writeFiles({u"/tmp/a b.txt"_qs});
    EXPECT_EQ(pasteWithXclip(u"text/uri-list"_qs).trimmed(), "file:///tmp/a%20b.txt");

    pasteboard.writeImage(png());
    EXPECT_EQ(QImage::fromData(pasteWithXclip(u"image/png"_qs)).size(), QSize(12, 8));

    const qint64 beforeClear = pasteboard.changeCount();
    pasteboard.clear();
    EXPECT_EQ(pasteboard.changeCount(), beforeClear + 1) << "an own clear is a change";
}
