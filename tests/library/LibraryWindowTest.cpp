// The Library's window on Qt's offscreen platform: its first size, the frame kept in the
// preferences, closing that only hides, and the keyboard in the search field.
#include "library/LibraryView.h"
#include "library/LibraryWindow.h"
#include "core/Defaults.h"
#include "platform/Services.h"

#include "../store/StoreFixture.h"
#include "TestEnvironment.h"

#include <QLineEdit>
#include <QMainWindow>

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
