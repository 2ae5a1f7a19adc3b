// The help window on Qt's offscreen platform: typing in the search field, clicking topics,
// one window kept, showing a topic, the remembered frame and the topic's rich text.
#include "settings/HelpTopicView.h"
#include "settings/HelpView.h"
#include "settings/HelpWindow.h"
#include "ui/WindowFrame.h"
#include "core/Defaults.h"
#include "platform/Services.h"
#include "platform/fake/FakeKeyboardLayout.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

// Qt texts in failure messages (found by argument-dependent lookup, so it is global).
static std::ostream &operator<<(std::ostream &out, const QString &text)
{
    return out << text.toStdString();
}

namespace {

// Fixture for the window tests: it clears the stored frame and installs a fake keyboard layout
// before each test body. The helpers click topic rows by id and read back the list's highlight and
// the page text, so a test can compare what the view reports with what its widgets show.
class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Preferences outlive a HelpWindow, so a frame left by an earlier test would replace the
        // 880 by 600 size that the frame test expects on first opening.
        Defaults::shared().remove(WindowFrame::preferenceKey(HelpWindow::frameName));
        m_layout.setCharacter(9, u"v"_qs);
        platform::Services services;
        // The services hold a plain pointer to this fixture's member, so the fake must stay alive
        // for as long as they are installed.
        services.keyboardLayout = &m_layout;
        platform::install(services);
    }

    // Installing empty services drops the pointer to m_layout before the fixture, and the fake
    // with it, is destroyed.
    void TearDown() override { platform::install({}); }

    static void click(QListWidget &list, const QString &id)
    {
        for (int row = 0; row < list.count(); ++row) {
            QListWidgetItem *item = list.item(row);
            if (item->data(Qt::UserRole).toString() == id) {
                // Scroll first: visualItemRect gives viewport coordinates, and the rectangle of a
                // row out of view lies outside the area where a click can land.
                list.scrollToItem(item);
                QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
                return;
            }
        }
        // This records a failure without ending the test, so the checks after a missing row still
        // run and may fail as well.
        ADD_FAILURE() << "no row for " << id;
    }

    // Reads the highlight from the list widget itself, not from HelpView::selection(), so tests
    // can catch the two drifting apart. With nothing selected it returns a null string.
    static QString listSelection(const QListWidget &list)
    {
        const QList<QListWidgetItem *> selected = list.selectedItems();
        return selected.isEmpty() ? QString() : selected.first()->data(Qt::UserRole).toString();
    }

    static QString shownText(const HelpView &view) { return view.topicView()->toPlainText(); }

    platform::FakeKeyboardLayout m_layout;
};

TEST_F(HelpWindowTest, TypingFiltersTheListAndMovesTheSelectionOnlyWhenItMust)
{
    HelpWindow help;
    help.show();
    // The view exists only once show() has run; before that window() is null and must not be
    // dereferenced.
    HelpView &view = *help.window();
    EXPECT_EQ(view.windowTitle(), u"Snipwell Help"_qs);
    EXPECT_EQ(view.searchField()->placeholderText(), u"Search help"_qs);
    EXPECT_EQ(view.selection(), u"start"_qs);
    EXPECT_EQ(view.topicList()->count(), HelpContent::topics().size());

    click(*view.topicList(), u"velvix"_qs);
    EXPECT_EQ(view.selection(), u"velvix"_qs);
    EXPECT_TRUE(shownText(view).startsWith(u"Velvix"));

    // Velvix's page does not mention the queue: the first topic that does is shown.
    QTest::keyClicks(view.searchField(), u"queue"_qs);
    const QStringList listed = view.listedIds();
    EXPECT_TRUE(listed.contains(u"queue"_qs));
    EXPECT_FALSE(listed.contains(u"velvix"_qs));
    EXPECT_EQ(listed, (QStringList{u"start"_qs, u"island"_qs, u"library"_qs, u"shortcuts"_qs, u"queue"_qs}))
        << "the pages that mention the queue";
    // The selected page, velvix, was filtered out, so the selection moves to the first match, here
    // "start", in both the view and the list.
    EXPECT_EQ(view.selection(), listed.first());
    EXPECT_EQ(listSelection(*view.topicList()), listed.first());

    // The selected page matches the changed query too: it stays, though it is not the first.
    click(*view.topicList(), u"queue"_qs);
    QTest::keyClick(view.searchField(), Qt::Key_Backspace);
    // An assertion, because the next checks mean something only if Backspace really edited the
    // query from "queue" to "queu".
    ASSERT_EQ(view.query(), u"queu"_qs);
    EXPECT_NE(view.listedIds().first(), u"queue"_qs);
    EXPECT_EQ(view.selection(), u"queue"_qs);
    EXPECT_EQ(listSelection(*view.topicList()), u"queue"_qs);

    // Nothing matches: the list empties and says so; the selection is kept for later.
    QTest::keyClicks(view.searchField(), u"zzz"_qs);
    EXPECT_EQ(view.topicList()->count(), 0);
    EXPECT_EQ(view.selection(), u"queue"_qs);
    EXPECT_EQ(view.placeholderText(), u"No topics match"_qs);

    // Clearing the field from code must refilter just as typing does: every topic returns, and the
    // kept selection is highlighted and shown again.
    view.searchField()->clear();
    EXPECT_EQ(view.topicList()->count(), HelpContent::topics().size());
    EXPECT_EQ(listSelection(*view.topicList()), u"queue"_qs);
    EXPECT_FALSE(view.showsPlaceholder());
    EXPECT_TRUE(shownText(view).startsWith(u"Paste queue"));
}

TEST_F(HelpWindowTest, CapitalsAndSurroundingBlanksInTheFieldDoNotMatter)
{
    HelpWindow help;
    help.show();
    HelpView &view = *help.window();
    QTest::keyClicks(view.searchField(), u"  XTEST "_qs);
    const QStringList upper = view.listedIds();
    view.searchField()->clear();
    QTest::keyClicks(view.searchField(), u"xtest"_qs);
    // Without this check, two searches that both found nothing would compare equal and the test
    // would pass.
    EXPECT_FALSE(upper.isEmpty());
    EXPECT_EQ(view.listedIds(), upper);
}

TEST_F(HelpWindowTest, DeselectingShowsThePlaceholder)
{
    HelpWindow help;
    help.show();
    HelpView &view = *help.window();
    // Clears the selection through the list widget, so the view has to follow the list's own
    // change and report no topic rather than an empty id.
    view.topicList()->clearSelection();
    EXPECT_EQ(view.selection(), std::nullopt);
    EXPECT_EQ(view.placeholderText(), u"Pick a topic"_qs);
    click(*view.topicList(), u"ai"_qs);
    EXPECT_FALSE(view.showsPlaceholder());
    EXPECT_TRUE(shownText(view).startsWith(u"AI tools (MCP)"));
}

TEST_F(HelpWindowTest, OneWindowComesBackWithItsSearchAndShowTopicFindsAHiddenTopic)
{
    HelpWindow help;
    EXPECT_EQ(help.window(), nullptr);
    help.show();
    HelpView *first = help.window();
    QTest::keyClicks(first->searchField(), u"tesseract"_qs);
    // Closing only hides the view. The pointer stays valid, which the checks below rely on when
    // they compare it with window() after reopening.
    first->close();
    EXPECT_FALSE(first->isVisible());

    help.show();
    EXPECT_EQ(help.window(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->query(), u"tesseract"_qs);

    // The search still holds "tesseract" here. Showing a topic empties the query, so the target is
    // listed whatever was typed before.
    help.showTopic(HelpContent::sessionsTopicId);
    EXPECT_EQ(help.window(), first);
    EXPECT_EQ(first->query(), QString());
    EXPECT_EQ(first->selection(), HelpContent::sessionsTopicId);
    EXPECT_EQ(listSelection(*first->topicList()), HelpContent::sessionsTopicId);
    EXPECT_TRUE(shownText(*first).startsWith(u"Pasting, X11 and Wayland"));

    // An unknown id leaves the current topic in place instead of clearing the selection.
    help.showTopic(u"no-such-topic"_qs);
    EXPECT_EQ(first->selection(), HelpContent::sessionsTopicId);

    // topLevelWidgets() also returns hidden windows, so the count takes only visible ones with the
    // help title.
    const auto windows = QApplication::topLevelWidgets();
    EXPECT_EQ(std::count_if(windows.cbegin(), windows.cend(),
                            [](const QWidget *w) { return w->isVisible() && w->windowTitle() == u"Snipwell Help"; }),
              1);
}

TEST_F(HelpWindowTest, TheFrameIsRememberedInThePreferences)
{
    {
        // The inner scope destroys this HelpWindow before the second is made, so the geometry
        // checked at the end can come only from the preferences, not from a live view.
        HelpWindow help;
        help.show();
        EXPECT_EQ(help.window()->size(), QSize(880, 600));
        help.window()->setGeometry(120, 90, 700, 480);
        help.window()->close();
    }
    // The key is spelled out rather than built with preferenceKey(), so a change to the stored
    // name fails here. A missing value fails too, since an invalid QVariant has no string type.
    EXPECT_TRUE(Defaults::shared().value(u"frame.SnipwellHelp"_qs).typeId() == QMetaType::QString);

    HelpWindow again;
    again.show();
    EXPECT_EQ(again.window()->geometry(), QRect(120, 90, 700, 480));
}

TEST(HelpTopicView, InlineMarkdownBecomesBoldAndCodeAndEverythingElseStaysText)
{
    struct Row {
        const char *intent;
        QString markdown;
        QString html;
    };
    // Only the start of the span is fixed here, because the font family that follows is left open;
    // the code check below compares the two ends of the result.
    const QString mono = u"<span style=\"font-family:'"_qs;
    const QList<Row> rows{
        {"bold", u"press **Ctrl+V** now"_qs, u"press <b>Ctrl+V</b> now"_qs},
        {"unpaired_markers_stay", u"a ** b and a ` c"_qs, u"a ** b and a ` c"_qs},
        {"html_is_escaped", u"<b>x</b> & y"_qs, u"&lt;b&gt;x&lt;/b&gt; &amp; y"_qs},
        {"two_bold_runs", u"**a** and **b**"_qs, u"<b>a</b> and <b>b</b>"_qs},
    };
    for (const Row &row : rows)
        EXPECT_EQ(HelpTopicView::inlineHtml(row.markdown), row.html) << row.intent;

    // Bold markers inside backticks are literal: a**b** must come out unchanged within the span,
    // with no bold tag.
    const QString code = HelpTopicView::inlineHtml(u"set `a**b**` here"_qs);
    EXPECT_TRUE(code.startsWith(u"set " + mono)) << code;
    EXPECT_TRUE(code.endsWith(u"\">a**b**</span> here"_qs)) << code;
}

// What the reader sees and can select: the title, headings, paragraphs without their
// markers, bullets with their bullet character, key tables as key and description.
TEST(HelpTopicView, ShowsEveryBlockAsSelectableText)
{
    HelpTopicView view;
    view.setTopic({u"t"_qs, u"The Title"_qs, u"doc"_qs, {
        HelpBlock::heading(u"A heading"_qs),
        HelpBlock::paragraph(u"Press **Ctrl+V** in `xterm`."_qs),
        HelpBlock::bullets({u"first"_qs, u"second"_qs}),
        HelpBlock::keys({{u"Esc"_qs, u"Close it"_qs}}),
    }});
    const QString text = view.toPlainText();
    for (const QString &part : {u"The Title"_qs, u"A heading"_qs, u"Press Ctrl+V in xterm."_qs, u"\u2022"_qs,
                                u"first"_qs, u"second"_qs, u"Esc"_qs, u"Close it"_qs})
        EXPECT_TRUE(text.contains(part)) << part << " in " << text;
    EXPECT_FALSE(text.contains(u"**"));
    EXPECT_TRUE(view.isReadOnly());
    // Tests a single flag with a mask, as the view may allow other interactions besides mouse
    // selection.
    EXPECT_TRUE(view.textInteractionFlags() & Qt::TextSelectableByMouse);
}

} // namespace

// Guards against: Esc leaving the window open, or closing it while a search is typed (Esc
// clears the search first).
TEST_F(HelpWindowTest, EscClearsTheSearchThenClosesTheWindow)
{
    HelpWindow help;
    help.show();
    HelpView &view = *help.window();
    QTest::keyClicks(view.searchField(), u"queue"_qs);
    // The key goes to the search field, yet it has to act on the whole window: with text typed it
    // only empties the query, and the next press, on an empty field, closes the window.
    QTest::keyClick(view.searchField(), Qt::Key_Escape);
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(view.query(), QString());
    QTest::keyClick(view.searchField(), Qt::Key_Escape);
    EXPECT_FALSE(view.isVisible());
}
