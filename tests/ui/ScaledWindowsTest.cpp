// The island, the Library, Settings, Help and the setup window on a dense screen (device
// pixel ratio 2, 1280x800 logical pixels): nothing cut off or squeezed, symbols drawn for
// the density, and Settings' tabs whole without scrolling and read by Tab in order, at the
// usual font size and at half as large again.
#include "NoIslandActions.h"
#include "island/IslandModel.h"
#include "island/IslandView.h"
#include "library/LibraryView.h"
#include "library/LibraryWindow.h"
#include "settings/HelpView.h"
#include "settings/HelpWindow.h"
#include "settings/SettingsModel.h"
#include "settings/SettingsView.h"
#include "settings/SettingsWindow.h"
#include "settings/SetupView.h"
#include "settings/SetupWindow.h"
#include "core/Defaults.h"
#include "core/Prefs.h"
#include "platform/Services.h"
#include "platform/fake/FakeKeyPoster.h"
#include "platform/fake/FakeKeyboardLayout.h"
#include "platform/fake/FakeLoginItem.h"

#include "../store/StoreFixture.h"
#include "WindowAccess.h"

#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class ScaledWindowsTest : public StoreFixture {
protected:
    void SetUp() override
    {
        // The main sets the screen up; a platform that ignored it would pass everything below.
        ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1280, 800));
        StoreFixture::SetUp();
        for (const QString &key : {PrefKey::shortcutIsland, PrefKey::shortcutLibrary, PrefKey::shortcutQueue,
                                   PrefKey::ignoredApps, LibraryWindow::frameKey})
            Defaults::shared().remove(key);
        m_layout.setCharacter(9, u"v"_qs);
        platform::Services services;
        services.keyPoster = &m_poster;
        services.permissions = &m_poster;
        services.keyboardLayout = &m_layout;
        platform::install(services);
    }

    void TearDown() override
    {
        platform::install({});
        Defaults::shared().remove(LibraryWindow::frameKey);
    }

    // Every tab of Settings at the application's font: labels and buttons get the room
    // their text needs, nothing hides sideways, and no tab scrolls on this 800 px high
    // screen.
    void expectEveryTabWhole(const char *size)
    {
        SettingsModel model({}, &m_login, nullptr);
        SettingsWindow settings(model);
        settings.show();
        SettingsView *window = settings.window();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        const QRect screen = window->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(window->frameGeometry()))
            << size << ": the window " << QTest::toString(window->frameGeometry()) << " is off the screen "
            << QTest::toString(screen);
        QTabWidget *tabs = window->tabs();
        for (int tab = 0; tab < tabs->count(); ++tab) {
            const std::string name = std::string(size) + ", " + tabs->tabText(tab).toStdString();
            tabs->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            EXPECT_EQ(WindowAccess::clippedTexts(window), QStringList()) << name;
            EXPECT_EQ(WindowAccess::sidewaysOverflow(window), QStringList()) << name;
            auto *area = qobject_cast<QScrollArea *>(tabs->currentWidget());
            ASSERT_NE(area, nullptr);
            EXPECT_EQ(area->verticalScrollBar()->maximum(), 0)
                << name << " scrolls: its content is " << area->widget()->sizeHint().height() << " high in "
                << area->viewport()->height();
            // Tab goes through the tab's controls as they are read, down a column and on to
            // the top of the next.
            tabs->tabBar()->setFocus();
            const QList<QWidget *> chain = WindowAccess::tabChain(window);
            for (QWidget *widget : WindowAccess::actionableWidgets(tabs->currentWidget()))
                EXPECT_TRUE(chain.contains(widget)) << name << ": " << WindowAccess::nameOf(widget).toStdString();
            EXPECT_EQ(WindowAccess::outOfReadingOrder(chain.mid(1)), QStringList()) << name;
        }
    }

    platform::FakeKeyPoster m_poster;
    platform::FakeKeyboardLayout m_layout;
    platform::FakeLoginItem m_login;
    IslandActions m_actions = noIslandActions();
};

} // namespace

// Guards against: the hint, the queue and undo lines or their buttons cut off, and symbols
// drawn for a screen of half the density (blurred), on a dense screen.
TEST_F(ScaledWindowsTest, theIslandFitsItsTextAndDrawsSharpSymbols)
{
    for (const qreal scale : {1.0, 1.5}) {
        WindowAccess::ScaledFont font(scale);
        addText(u"hello"_qs);
        IslandModel model(store());
        IslandView view(model, m_actions);
        model.setKeyboard(true);
        model.setQueued(2);
        model.setRemoved(u"old words"_qs);
        view.resize(600, view.contentHeight());
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        EXPECT_EQ(WindowAccess::clippedTexts(&view), QStringList()) << "font x" << scale;
        int symbols = 0;
        for (const QLabel *label : view.findChildren<QLabel *>()) {
            if (label->pixmap().isNull())
                continue;
            ++symbols;
            EXPECT_EQ(label->pixmap().devicePixelRatio(), 2.0) << "font x" << scale;
        }
        EXPECT_GE(symbols, 2) << "the magnifier and the queue's symbol";
        const QToolButton *library = view.findChild<QToolButton *>();
        ASSERT_NE(library, nullptr);
        EXPECT_EQ(library->icon().pixmap(QSize(14, 14), 2.0).devicePixelRatio(), 2.0);
    }
}

// Guards against: the detail's buttons, the counts or the information line cut off on a
// dense screen, with the usual text and with text half as large again.
TEST_F(ScaledWindowsTest, theLibraryFitsItsText)
{
    const Clip first = addText(u"first words"_qs);
    const Clip second = addText(u"https://example.org/page"_qs);
    for (const qreal scale : {1.0, 1.5}) {
        WindowAccess::ScaledFont font(scale);
        LibraryWindow library(store(), {});
        library.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(library.window()));
        library.model().setSelection({second.id});
        QCoreApplication::processEvents();
        EXPECT_EQ(WindowAccess::clippedTexts(library.window()), QStringList()) << "one clip, font x" << scale;
        library.model().setSelection({first.id, second.id});
        QCoreApplication::processEvents();
        EXPECT_EQ(WindowAccess::clippedTexts(library.window()), QStringList()) << "two clips, font x" << scale;
    }
}

// Guards against: Settings' rows of buttons squeezed by a window too narrow for large text,
// and the General tab scrolling on an 800 px high screen with text half as large again.
TEST_F(ScaledWindowsTest, everySettingsTabIsWholeAtTheUsualAndAtALargeFont)
{
    expectEveryTabWhole("usual font");
    WindowAccess::ScaledFont large(1.5);
    expectEveryTabWhole("font x1.5");
}

TEST_F(ScaledWindowsTest, helpAndSetupFitTheirText)
{
    HelpWindow help;
    help.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help.window()));
    EXPECT_EQ(WindowAccess::clippedTexts(help.window()), QStringList());
    help.window()->hide();

    SetupWindow setup([] {});
    setup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(setup.window()));
    EXPECT_EQ(WindowAccess::clippedTexts(setup.window()), QStringList());
    setup.window()->hide();
}
