// What a screen reader says for a clip row and for a list's count, and that the list model
// hands the row's words to Qt's accessibility for the custom-drawn rows.
#include "ui/ClipAccessibility.h"
#include "ui/ClipListModel.h"

#include <QAccessible>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

Clip clip(Clip::Kind kind, const std::optional<QString> &text)
{
    Clip made;
    made.id = u"00000000-0000-0000-0000-000000000001"_qs;
    made.kind = kind;
    made.text = text;
    return made;
}

} // namespace

// Guards against: rows read out as nothing but their text (no position, kind or source), a
// title ignored, a pin left unsaid, and a document of megabytes read out whole.
TEST(ClipAccessibilityTest, aRowSaysItsPositionKindContentSourceAndPin)
{
    Clip plain = clip(Clip::Kind::text, u"  hello\nworld  "_qs);
    plain.sourceName = u"Text Editor"_qs;

    Clip titled = clip(Clip::Kind::text, u"SELECT * FROM clips"_qs);
    titled.title = u"Query for clips"_qs;
    titled.pinned = true;

    Clip link = clip(Clip::Kind::text, u"https://example.org/a"_qs);

    Clip pane = clip(Clip::Kind::text, u"make test"_qs);
    pane.sourceName = u"Velvix"_qs;
    pane.sourceDetail = u"build"_qs;

    Clip screenshot = clip(Clip::Kind::image, std::nullopt);
    screenshot.isScreenshot = true;
    screenshot.imageWidth = 800;
    screenshot.imageHeight = 600;

    Clip picture = clip(Clip::Kind::image, std::nullopt);
    picture.imageWidth = 40;
    picture.imageHeight = 30;

    const Clip oneFile = clip(Clip::Kind::files, u"/home/me/notes.txt"_qs);
    const Clip twoFiles = clip(Clip::Kind::files, u"/home/me/a.png\n/home/me/b.png\n"_qs);
    const Clip longText = clip(Clip::Kind::text, QString(5000, u'x'));

    struct Case {
        const char *name;
        Clip clip;
        int position;
        QString said;
    };
    const Case cases[] = {
        {"plain", plain, 1, u"1, text, hello world, from Text Editor"_qs},
        {"titled_pinned", titled, 2, u"2, text, Query for clips, pinned"_qs},
        {"link", link, 3, u"3, link, https://example.org/a"_qs},
        {"terminal_pane", pane, 4, u"4, text, make test, from Velvix: build"_qs},
        {"screenshot", screenshot, 5, u"5, screenshot, Screenshot"_qs},
        {"image", picture, 6, u"6, image, Image 40 x 30"_qs},
        {"one_file", oneFile, 7, u"7, file, notes.txt"_qs},
        {"two_files", twoFiles, 8, u"8, 2 files, a.png, b.png"_qs},
        {"long_text", longText, 9,
         u"9, text, "_qs + QString(ClipAccessibility::spokenLength, u'x') + u'\u2026'},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ClipAccessibility::describe(c.clip, c.position).toStdString(), c.said.toStdString()) << c.name;
}

TEST(ClipAccessibilityTest, theCountSaysWhetherASearchFoundIt)
{
    EXPECT_EQ(ClipAccessibility::countText(0, true), u"No clips match");
    EXPECT_EQ(ClipAccessibility::countText(1, true), u"1 clip matches");
    EXPECT_EQ(ClipAccessibility::countText(3, true), u"3 clips match");
    EXPECT_EQ(ClipAccessibility::countText(0, false), u"No clips");
    EXPECT_EQ(ClipAccessibility::countText(12, false), u"12 clips");
}

// Guards against: custom-drawn rows that a screen reader finds empty, or numbered from 0.
TEST(ClipAccessibilityTest, theListModelGivesEachRowItsWordsAndKeys)
{
    ClipListModel model(QString{});
    Clip second = clip(Clip::Kind::text, u"second"_qs);
    second.pinned = true;
    model.setClips({clip(Clip::Kind::text, u"first"_qs), second});
    model.setRowKeys(u"Return pastes"_qs);
    EXPECT_EQ(model.index(0).data(Qt::AccessibleTextRole).toString(), u"1, text, first");
    EXPECT_EQ(model.index(1).data(Qt::AccessibleTextRole).toString(), u"2, text, second, pinned");
    EXPECT_EQ(model.index(1).data(Qt::AccessibleDescriptionRole).toString(), u"Return pastes");
}

// Guards against: an announcement a screen reader cannot read from the field it is in.
// (Qt hands the change event on only while a screen reader listens, which the offscreen
// platform never has; the end-to-end test reads the field over the accessibility bus.)
TEST(ClipAccessibilityTest, anAnnouncementIsTheFocusedFieldsDescription)
{
    QLineEdit field;
    field.setAccessibleName(u"Search clips"_qs);
    ClipAccessibility::announce(&field, u"3 clips match"_qs);
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(&field);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text(QAccessible::Description), u"3 clips match");
    EXPECT_EQ(read->text(QAccessible::Name), u"Search clips") << "the field keeps its name";
    ClipAccessibility::announce(&field, u"1 clip matches"_qs);
    EXPECT_EQ(read->text(QAccessible::Description), u"1 clip matches");
}
