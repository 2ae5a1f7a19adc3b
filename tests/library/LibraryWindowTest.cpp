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
#include <QFile>
#include <QThreadPool>
#include <QToolButton>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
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

    // Opens the Library at size with clip selected and, with agent, a terminal that offers
    // an agent, so every button the clip allows is shown.
    void openAt(LibraryWindow &library, const Clip &clip, QSize size, bool agent = true)
    {
        library.show();
        // The window asks for the terminal in the background; its answer must not come after ours.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        if (agent)
            library.model().setTerminal(true, {{u"claude"_qs, u"Claude in api"_qs, QString()}});
        library.model().setSelection({clip.id});
        library.window()->resize(size);
        QCoreApplication::processEvents();
    }

    // The detail's shown buttons in the order Tab visits them, starting with Paste.
    static QList<QAbstractButton *> buttonsInTabOrder(ClipDetail *detail)
    {
        QList<QAbstractButton *> order;
        QWidget *widget = detail->pasteButton();
        do {
            auto *button = qobject_cast<QAbstractButton *>(widget);
            if (button && button->parentWidget() == detail->pasteButton()->parentWidget() && button->isVisible())
                order.append(button);
            widget = widget->nextInFocusChain();
        } while (widget != detail->pasteButton());
        return order;
    }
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

// Guards against: a Library cut off on the right when a tiling desktop gives it a narrow tile
// (its columns' minimums adding up to more than the tile, the detail's buttons on one line
// past the edge), buttons wrapped on top of each other, and Tab jumping about between them.
TEST_F(LibraryWindowTest, theLibraryFitsANarrowTile)
{
    const QString file = folder() + u"/quarterly report.pdf";
    QFile(file).open(QIODevice::WriteOnly);
    const Clip text = addText(u"Meeting notes: ship the beta on Friday"_qs);
    const Clip files = add(Clip::make(Clip::Kind::files, file, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                      u"Files"_qs, false, tick()));
    const Clip link = addText(u"https://example.org/docs/getting-started"_qs);
    const struct {
        const char *name;
        Clip clip;
        QStringList buttons; // as they stand, left to right and line by line
    } cases[] = {
        {"text", text, {u"Paste"_qs, u"Copy"_qs, u"Pin"_qs, u"Edit"_qs, u"Send to Velvix Agent"_qs, QString()}},
        {"file", files, {u"Paste"_qs, u"Copy"_qs, u"Pin"_qs, u"Show in File Manager"_qs, u"Send to Velvix Agent"_qs, QString()}},
        {"link", link, {u"Paste"_qs, u"Copy"_qs, u"Pin"_qs, u"Edit"_qs, u"Open Link"_qs, u"Send to Velvix Agent"_qs, QString()}},
    };
    LibraryActions actions;
    actions.editText = [](const Clip &clip, const QString &) -> Result<Clip> { return clip; };
    for (const auto &c : cases) {
        LibraryWindow library(store(), actions);
        openAt(library, c.clip, QSize(640, 480));
        QMainWindow *window = library.window();
        const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
        EXPECT_LE(least.width(), 640) << c.name;
        EXPECT_LE(least.height(), 480) << c.name;
        EXPECT_EQ(window->size(), QSize(640, 480)) << c.name << ": the window takes the tile";

        ClipDetail *detail = library.view()->detail();
        ASSERT_TRUE(detail->isVisible()) << c.name;
        const QList<QAbstractButton *> order = buttonsInTabOrder(detail);
        QStringList titles;
        QList<QRect> places;
        for (QAbstractButton *button : order) {
            titles.append(qobject_cast<QToolButton *>(button) ? QString() : button->text());
            const QRect place(button->mapTo(window, QPoint(0, 0)), button->size());
            EXPECT_TRUE(window->rect().contains(place))
                << c.name << ": " << button->text().toStdString() << " at " << place.x() << "," << place.y() << " "
                << place.width() << "x" << place.height();
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()))
                << c.name << ": " << button->text().toStdString() << " is cut";
            for (const QRect &earlier : places)
                EXPECT_FALSE(earlier.intersects(place)) << c.name << ": " << button->text().toStdString() << " overlaps";
            // Tab order is reading order: along a line, then down to the next.
            if (!places.isEmpty()) {
                const QRect &before = places.last();
                EXPECT_TRUE(place.top() > before.bottom() || (place.left() > before.right() && place.top() <= before.bottom()))
                    << c.name << ": " << button->text().toStdString() << " is not after the button Tab visits before it";
            }
            places.append(place);
        }
        EXPECT_EQ(titles, c.buttons) << c.name;
        EXPECT_GT(places.last().top(), places.first().bottom()) << c.name << ": the buttons take a second line";

        // What the clip holds and the line about it are in the window too.
        QWidget *preview = c.clip.kind == Clip::Kind::files ? static_cast<QWidget *>(detail->findChild<QListWidget *>())
                                                             : static_cast<QWidget *>(detail->textView());
        ASSERT_NE(preview, nullptr);
        const QRect shown(preview->mapTo(window, QPoint(0, 0)), preview->size());
        EXPECT_TRUE(window->rect().contains(shown)) << c.name;
        EXPECT_GE(shown.width(), 200) << c.name;
        EXPECT_GE(shown.height(), 100) << c.name;
        EXPECT_GE(library.view()->list()->width(), library.view()->list()->minimumWidth()) << c.name;
        library.hide();
    }
}

// Guards against: the wrapping reaching the window's usual size, where the buttons a clip
// shows without a terminal fit on one line with Remove at its right end.
TEST_F(LibraryWindowTest, atItsFirstSizeTheButtonsStandOnOneLine)
{
    const QString file = folder() + u"/quarterly report.pdf";
    QFile(file).open(QIODevice::WriteOnly);
    const Clip files = add(Clip::make(Clip::Kind::files, file, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                      u"Files"_qs, false, tick()));
    const Clip link = addText(u"https://example.org/docs/getting-started"_qs);
    LibraryActions actions;
    actions.editText = [](const Clip &clip, const QString &) -> Result<Clip> { return clip; };
    for (const Clip &clip : {files, link}) {
        LibraryWindow library(store(), actions);
        openAt(library, clip, LibraryWindow::firstSize, false);
        ClipDetail *detail = library.view()->detail();
        const QList<QAbstractButton *> order = buttonsInTabOrder(detail);
        ASSERT_EQ(order.size(), clip.kind == Clip::Kind::files ? 5 : 6);
        const int middle = order.first()->geometry().center().y();
        for (QAbstractButton *button : order)
            EXPECT_NEAR(button->geometry().center().y(), middle, 1) << button->text().toStdString();
        QAbstractButton *remove = detail->removeButton();
        EXPECT_EQ(order.last(), remove);
        EXPECT_EQ(remove->geometry().right(), remove->parentWidget()->width() - 1) << "Remove stands at the right end";
        library.hide();
    }
}
