// The Library as keyboard and screen-reader users meet it on Qt's offscreen platform: every
// shown control named with a clip selected, the rows read out, what a search leaves said in
// the search field, and Tab reaching every control in the order they stand.
#include "library/LibrarySidebar.h"
#include "library/LibraryView.h"
#include "library/LibraryWindow.h"
#include "core/Defaults.h"
#include "platform/Services.h"
#include "platform/fake/FakeKeyboardLayout.h"

#include "../store/StoreFixture.h"
#include "../ui/WindowAccess.h"
#include "TestEnvironment.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

namespace {

class LibraryAccessibilityTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        Defaults::shared().remove(LibraryWindow::frameKey);
        platform::Services services;
        services.keyboardLayout = &m_layout;
        platform::install(services);
    }

    void TearDown() override
    {
        platform::install({});
        Defaults::shared().remove(LibraryWindow::frameKey);
    }

    platform::FakeKeyboardLayout m_layout;
};

} // namespace

// Guards against: an unnamed search field, sidebar, list or trash button, and a clip
// shortcut recorder announced as its bare combination.
TEST_F(LibraryAccessibilityTest, everyShownControlHasANameWithAClipSelected)
{
    addText(u"first words"_qs);
    const Clip selected = addText(u"second words"_qs);
    LibraryWindow library(store(), {});
    library.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(library.window()));
    library.model().setSelection({selected.id});

    EXPECT_EQ(WindowAccess::unnamedControls(library.window()), QStringList());
    const QStringList names = WindowAccess::controlNames(library.window());
    for (const char *expected : {"Search clips", "Filters", "Clips", "Remove from Snipwell", "Clip shortcut: Record Shortcut",
                                 "1, text, second words, from Editor", "2, text, first words, from Editor"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(expected))) << expected << " in " << names.join(u" | ").toStdString();
}

// Guards against: a screen reader not told how many clips a search or filter leaves.
TEST_F(LibraryAccessibilityTest, theSearchFieldSaysHowManyClipsMatch)
{
    addText(u"alpha one"_qs);
    addText(u"alpha two"_qs);
    addText(u"beta"_qs);
    LibraryWindow library(store(), {});
    library.show();
    QLineEdit *search = library.view()->searchField();
    search->setText(u"alpha"_qs);
    EXPECT_EQ(search->accessibleDescription(), u"2 clips match");
    search->setText(u"zzz"_qs);
    EXPECT_EQ(search->accessibleDescription(), u"No clips match");
    search->clear();
    EXPECT_EQ(search->accessibleDescription(), u"3 clips");
}

// Guards against: a control only the mouse reaches, and Tab jumping about the window.
TEST_F(LibraryAccessibilityTest, tabReachesEveryControlInTheOrderTheyStand)
{
    const Clip clip = addText(u"https://example.org/page"_qs);
    LibraryWindow library(store(), {});
    library.show();
    QMainWindow *window = library.window();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    library.model().setSelection({clip.id});
    library.view()->searchField()->setFocus();

    const QList<QWidget *> chain = WindowAccess::tabChain(window);
    QStringList order;
    for (QWidget *widget : chain)
        order.append(WindowAccess::nameOf(widget));
    for (QWidget *widget : WindowAccess::actionableWidgets(window))
        EXPECT_TRUE(chain.contains(widget)) << WindowAccess::nameOf(widget).toStdString() << " not reached by Tab in "
                                            << order.join(u" > ").toStdString();
    const QStringList start{u"QLineEdit 'Search clips'"_qs, u"QToolButton 'New Clip'"_qs,
                            u"LibrarySidebar 'Filters'"_qs, u"QListView 'Clips'"_qs,
                            u"QPushButton 'Paste'"_qs, u"QPushButton 'Copy'"_qs, u"QPushButton 'Pin'"_qs,
                            u"QPushButton 'Open Link'"_qs, u"QToolButton 'Remove from Snipwell'"_qs,
                            u"QPushButton 'Clip shortcut: Record Shortcut'"_qs};
    EXPECT_EQ(order.mid(0, start.size()), start) << order.join(u" > ").toStdString();
}

// Guards against: the detail's buttons, the counts, the sidebar's names (longer in German)
// or the empty list's words cut off when the desktop's text is half as large again.
TEST_F(LibraryAccessibilityTest, theWindowFitsItsTextAtHalfAgainTheFontSize)
{
    WindowAccess::ScaledFont large(1.5);
    const LanguageGuard german(u"de"_qs);
    const Clip first = addText(u"first words"_qs);
    const Clip second = addText(u"https://example.org/page"_qs);
    LibraryWindow library(store(), {});
    library.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(library.window()));
    library.model().setSelection({second.id});
    QCoreApplication::processEvents();
    EXPECT_EQ(WindowAccess::clippedTexts(library.window()), QStringList()) << "one clip selected";
    library.model().setSelection({first.id, second.id});
    QCoreApplication::processEvents();
    EXPECT_EQ(WindowAccess::clippedTexts(library.window()), QStringList()) << "two clips selected";
    const auto *sidebar = library.window()->findChild<LibrarySidebar *>();
    ASSERT_NE(sidebar, nullptr);
    for (int i = 0; i < sidebar->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *section = sidebar->topLevelItem(i);
        for (int j = 0; j < section->childCount(); ++j) {
            const QTreeWidgetItem *row = section->child(j);
            const QModelIndex index = sidebar->model()->index(j, 0, sidebar->model()->index(i, 0));
            EXPECT_LE(sidebar->sizeHintForIndex(index).width(), sidebar->columnWidth(0))
                << row->text(0).toStdString() << " is cut short";
        }
    }
}
