// The text selected with the mouse, in the real app: a Qt program and xclip take the PRIMARY
// selection as programs do while the user selects text.
#include "TrayAppFixture.h"

#include <QJsonArray>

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

QList<Clip> selections(const QList<Clip> &clips)
{
    QList<Clip> found;
    for (const Clip &clip : clips) {
        if (clip.isSelection)
            found.append(clip);
    }
    return found;
}

} // namespace

// Guards against: a clip per dragged character, a selection saved unmarked, and a second
// clip for text the user also copied.
TEST_F(TrayAppTest, aSettledSelectionIsKeptOnceAndNotTwiceWithACopy)
{
    writePreferences({{u"keepSelections"_qs, true}});
    startApp();

    QProcess selecting;
    selecting.start(QStringLiteral(SELECTING_APP_BIN), {u"se"_qs, u"selec"_qs, u"selected wor"_qs, u"selected words"_qs});
    ASSERT_TRUE(selecting.waitForReadyRead(10000));
    EXPECT_EQ(selecting.readLine().trimmed(), "selected");
    ASSERT_TRUE(logged("selection: saved text, 14 chars", 10000)) << logText().toStdString();
    QList<Clip> kept = selections(history());
    ASSERT_EQ(kept.size(), 1) << logText().toStdString();
    EXPECT_EQ(kept.first().text, u"selected words");
    EXPECT_EQ(history().size(), 1);

    copyWithXclip("copied and selected");
    ASSERT_TRUE(logged("saved text, 19 chars", 10000)) << logText().toStdString();
    selectWithXclip("copied and selected");
    EXPECT_TRUE(logged("selection: skipped, the same text is on the clipboard", 10000)) << logText().toStdString();
    EXPECT_EQ(history().size(), 2);
    EXPECT_EQ(selections(history()).size(), 1);
    selecting.write("quit\n");
    selecting.waitForFinished(5000);
}

// Guards against: text selected in an ignored app (a password manager) kept after all.
TEST_F(TrayAppTest, aSelectionInAnIgnoredAppIsNotKept)
{
    writePreferences({{u"keepSelections"_qs, true}, {u"ignoredApps"_qs, QJsonArray{u"paste_target"_qs}}});
    QProcess target;
    ASSERT_NO_FATAL_FAILURE(startPasteTarget(target));
    startApp();
    // xclip's window tells no app: the selection is the app's in front.
    selectWithXclip("selected in an ignored app");
    EXPECT_TRUE(logged("selection: skipped, ignored app paste_target", 10000)) << logText().toStdString();
    EXPECT_TRUE(history().isEmpty());
    target.terminate();
    target.waitForFinished(5000);
}

// Guards against: selections kept without the user having turned it on.
TEST_F(TrayAppTest, withoutTheSettingNoSelectionIsKept)
{
    startApp();
    selectWithXclip("selected, not wanted");
    EXPECT_FALSE(logged("selection:", 3000)) << logText().toStdString();
    // The app is watching all the while: a copy made now is kept.
    copyWithXclip("copied, wanted");
    ASSERT_TRUE(logged("saved text, 14 chars", 10000)) << logText().toStdString();
    EXPECT_EQ(history().size(), 1);
}
