// The Library's window on Qt's offscreen platform: its first size, the frame kept in the
// preferences, closing that only hides, and the keyboard in the search field.
#include "library/ClipDetail.h"
#include "library/LibraryView.h"
#include "library/LibraryWindow.h"
#include "core/Defaults.h"
#include "platform/Services.h"

#include "../store/StoreFixture.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

class LibraryWindowTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        Defaults::shared().remove(LibraryWindow::frameKey);
    }

    void TearDown() override { Defaults::shared().remove(LibraryWindow::frameKey); }
};

} // namespace

// Guards against: a window rebuilt (and its query lost) at every opening, one destroyed by
// closing, and a size and place forgotten between runs.
TEST_F(LibraryWindowTest, closingHidesAndTheFrameIsKept)
{
    QRect frame;
    {
        LibraryWindow library(store(), {});
        EXPECT_EQ(library.window(), nullptr) << "no window before the first opening";
        library.show();
        QMainWindow *window = library.window();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), u"Snipwell Library");
        EXPECT_EQ(window->size(), LibraryWindow::firstSize);
        EXPECT_EQ(library.view()->searchField()->placeholderText(), u"Search your stash");
        EXPECT_EQ(window->focusWidget(), library.view()->searchField()) << "the keyboard is in the search field";

        library.view()->searchField()->setText(u"kept"_qs);
        window->setGeometry(QRect(40, 50, 1000, 700));
        frame = window->geometry();
        EXPECT_FALSE(window->close()) << "closing is refused: the window hides instead";
        EXPECT_FALSE(library.isVisible());
        library.show();
        EXPECT_EQ(library.window(), window) << "the same window again";
        EXPECT_EQ(library.model().query().search, u"kept") << "the query survives closing";
        EXPECT_TRUE(library.isVisible());
        library.hide();
    }
    EXPECT_TRUE(Defaults::shared().value(LibraryWindow::frameKey).isValid());

    LibraryWindow next(store(), {});
    next.show();
    EXPECT_EQ(next.window()->geometry(), frame) << "the next run restores the frame";
}

// Guards against: a Library that Esc or Ctrl+W do not close, and Return on a focused button
// pasting the selected clip instead of pressing that button.
TEST_F(LibraryWindowTest, escAndCtrlWCloseAndReturnPressesTheFocusedButton)
{
    QStringList calls;
    LibraryActions actions;
    actions.paste = [&](const Clip &clip) { calls.append(u"paste " + *clip.text); };
    actions.copy = [&](const Clip &clip) { calls.append(u"copy " + *clip.text); };
    actions.togglePin = [&](const Clip &clip) { calls.append(u"pin " + *clip.text); };
    const Clip clip = addText(u"kept"_qs);
    LibraryWindow library(store(), actions);
    library.show();
    QApplication::setActiveWindow(library.window());
    library.model().setSelection({clip.id});

    const QList<QPushButton *> buttons = library.view()->detail()->findChildren<QPushButton *>();
    for (const QString &title : {u"Copy"_qs, u"Pin"_qs, u"Paste"_qs}) {
        const auto button = std::find_if(buttons.cbegin(), buttons.cend(), [&](QPushButton *b) { return b->text() == title; });
        ASSERT_NE(button, buttons.cend()) << title.toStdString();
        (*button)->setFocus();
        QTest::keyClick(*button, Qt::Key_Return);
    }
    EXPECT_EQ(calls, (QStringList{u"copy kept"_qs, u"pin kept"_qs, u"paste kept"_qs}));

    QTest::keyClick(library.view()->searchField(), Qt::Key_Escape);
    EXPECT_FALSE(library.isVisible()) << "Esc closes";
    library.show();
    QApplication::setActiveWindow(library.window());
    QTest::keyClick(library.view()->list(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(library.isVisible()) << "Ctrl+W closes";
}

// Guards against: the Library opening at the oldest clips or wherever a re-read of the list
// left it (150 quick copies with a search typed), and a re-read pulling the list away from
// where the user scrolled.
TEST_F(LibraryWindowTest, theListShowsTheNewestClipsUntilTheUserScrolls)
{
    for (int i = 0; i < 100; ++i)
        addText(u"charlie " + QString::number(i));
    LibraryWindow library(store(), {});
    library.show();
    QTest::keyClicks(library.view()->searchField(), u"charlie"_qs);
    QListView *list = library.view()->list();
    QScrollBar *bar = list->verticalScrollBar();
    const auto firstShown = [&] { return list->indexAt(QPoint(4, 4)).data(Qt::DisplayRole).toString(); };
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0; }));

    for (int i = 0; i < 150; ++i)
        addText(u"charlie new " + QString::number(i));
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), bar->minimum()) << "new clips while open stay in sight";
    EXPECT_EQ(firstShown(), u"charlie new 149"_qs);

    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();
    addText(u"charlie while scrolled"_qs);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), scrolled) << "where the user scrolled stays";

    // The last clip chosen, then closed and reopened after more copies.
    library.model().setSelection({library.model().list().clipAt(library.model().list().rowCount() - 1).id});
    library.hide();
    for (int i = 0; i < 150; ++i)
        addText(u"charlie later " + QString::number(i));
    library.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), bar->minimum()) << "reopened at the top";
    EXPECT_EQ(firstShown(), u"charlie later 149"_qs);
}
