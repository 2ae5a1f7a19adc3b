// The text selected with the mouse (X11's PRIMARY selection) on a private Xvfb: its reader,
// the pointer's buttons, and the report of another program's selection.
#include "TestEnvironment.h"
#include "platform/linux/QtPasteboard.h"
#include "platform/linux/XcbClipboardReader.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// xclip takes the PRIMARY selection with the text and serves it from the background.
void selectWithXclip(const QByteArray &text)
{
    QProcess xclip;
    xclip.start(u"xclip"_qs, {u"-selection"_qs, u"primary"_qs, u"-t"_qs, u"UTF8_STRING"_qs});
    xclip.write(text);
    xclip.closeWriteChannel();
    xclip.waitForFinished(10000);
}

QByteArray textOf(XcbClipboardReader &reader)
{
    const Result<QByteArray> text = reader.data(u"text/plain"_qs, 1024);
    return text ? text.value() : QByteArray();
}

} // namespace

// Guards against: the selection read from the clipboard (or the other way round), which
// would keep what was copied twice and never what was selected.
TEST(XcbSelection, thePrimaryReaderReadsTheSelectionNotTheClipboard)
{
    XcbClipboardReader selection("PRIMARY");
    XcbClipboardReader clipboard;
    copyWithXclip("on the clipboard");
    selectWithXclip("selected with the mouse ✓");
    ASSERT_TRUE(waitUntil([&] { return textOf(selection) == "selected with the mouse ✓"; }))
        << textOf(selection).toStdString();
    EXPECT_EQ(textOf(clipboard), "on the clipboard");
}

// Guards against: a selection read while the user is still dragging it out.
TEST(XcbSelection, aHeldMouseButtonIsSeen)
{
    XcbClipboardReader reader("PRIMARY");
    EXPECT_FALSE(reader.buttonHeld());
    ASSERT_TRUE(xdotool({u"mousedown"_qs, u"1"_qs}));
    EXPECT_TRUE(waitUntil([&] { return reader.buttonHeld(); }, 3000));
    ASSERT_TRUE(xdotool({u"mouseup"_qs, u"1"_qs}));
    EXPECT_TRUE(waitUntil([&] { return !reader.buttonHeld(); }, 3000));
}

// Guards against: selections made in other programs going unreported, and our own PRIMARY
// writes (for xterm's Shift+Insert) reported as the user's selection.
TEST(XcbSelection, anotherProgramsSelectionIsReportedOurOwnWriteIsNot)
{
    QtPasteboard pasteboard;
    int reports = 0;
    pasteboard.setSelectionChangedHandler([&reports] { ++reports; });
    const qint64 changes = pasteboard.changeCount();
    selectWithXclip("selected elsewhere");
    ASSERT_TRUE(waitUntil([&] { return reports == 1; }));
    EXPECT_EQ(pasteboard.changeCount(), changes) << "a selection is no clipboard change";

    pasteboard.writePrimary(u"for xterm"_qs);
    selectWithXclip("selected again");
    ASSERT_TRUE(waitUntil([&] { return reports >= 2; }));
    EXPECT_EQ(reports, 2) << "the write in between was not reported";
}
