// Settings, Help and the setup window as keyboard and screen-reader users meet them on Qt's
// offscreen platform: every shown control on every tab named (recorders with what they set,
// pickers by their label), and Tab reaching every control of a tab in reading order.
#include "settings/GeneralTab.h"
#include "settings/HelpView.h"
#include "settings/PrivacyTab.h"
#include "settings/SettingsForm.h"
#include "settings/HelpWindow.h"
#include "settings/SettingsModel.h"
#include "settings/SettingsView.h"
#include "settings/SettingsWindow.h"
#include "settings/SetupView.h"
#include "settings/SetupWindow.h"
#include "ui/Style.h"
#include "core/Defaults.h"
#include "core/Prefs.h"
#include "platform/Services.h"
#include "platform/fake/FakeKeyPoster.h"
#include "platform/fake/FakeKeyboardLayout.h"
#include "platform/fake/FakeLoginItem.h"

#include "../ui/WindowAccess.h"
#include "TestEnvironment.h"

#include <QComboBox>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class SettingsAccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const QString &key : {PrefKey::shortcutIsland, PrefKey::shortcutLibrary, PrefKey::shortcutQueue,
                                   PrefKey::ignoredApps})
            Defaults::shared().remove(key);
        m_layout.setCharacter(9, u"v"_qs);
        platform::Services services;
        services.keyPoster = &m_poster;
        services.permissions = &m_poster;
        services.keyboardLayout = &m_layout;
        platform::install(services);
    }

    void TearDown() override { platform::install({}); }

    platform::FakeKeyPoster m_poster;
    platform::FakeKeyboardLayout m_layout;
    platform::FakeLoginItem m_login;
};

} // namespace

// Guards against: recorders announced as a bare "Ctrl+Super+V", pickers announced by their
// current value, and any unnamed control on any tab.
TEST_F(SettingsAccessibilityTest, everyShownControlOnEveryTabHasAName)
{
    SettingsModel model({}, &m_login, nullptr);
    SettingsWindow settings(model);
    settings.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings.window()));
    QTabWidget *tabs = settings.window()->tabs();
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        EXPECT_EQ(WindowAccess::unnamedControls(settings.window()), QStringList()) << tabs->tabText(tab).toStdString();
    }

    tabs->setCurrentIndex(0);
    const QStringList names = WindowAccess::controlNames(settings.window());
    for (const char *expected : {"Open the island: Ctrl+Super+V", "Open the island: Reset"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(expected))) << expected << " in " << names.join(u" | ").toStdString();
    const QList<QComboBox *> generalPickers = settings.window()->general()->findChildren<QComboBox *>();
    ASSERT_FALSE(generalPickers.isEmpty());
    EXPECT_EQ(WindowAccess::labelOf(generalPickers.first()), u"Quick paste 1 to 5");
    QStringList privacyLabels;
    for (QComboBox *picker : settings.window()->privacy()->findChildren<QComboBox *>())
        privacyLabels.append(WindowAccess::labelOf(picker));
    EXPECT_TRUE(privacyLabels.contains(u"Keep the last"_qs)) << privacyLabels.join(u", ").toStdString();
}

// Guards against: a control of a tab that Tab never reaches, and a Tab order that jumps up
// and down the page.
TEST_F(SettingsAccessibilityTest, tabReachesEveryControlOfEachTabInReadingOrder)
{
    SettingsModel model({}, &m_login, nullptr);
    SettingsWindow settings(model);
    settings.show();
    SettingsView *window = settings.window();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTabWidget *tabs = window->tabs();
    for (int tab = 0; tab < tabs->count(); ++tab) {
        const std::string name = tabs->tabText(tab).toStdString();
        tabs->setCurrentIndex(tab);
        tabs->tabBar()->setFocus();
        const QList<QWidget *> chain = WindowAccess::tabChain(window);
        QStringList order;
        for (QWidget *widget : chain)
            order.append(WindowAccess::nameOf(widget));
        for (QWidget *widget : WindowAccess::actionableWidgets(tabs->currentWidget()))
            EXPECT_TRUE(chain.contains(widget)) << name << ": " << WindowAccess::nameOf(widget).toStdString()
                                                << " not reached in " << order.join(u" > ").toStdString();
        EXPECT_EQ(WindowAccess::outOfReadingOrder(chain.mid(1)), QStringList()) << name;
    }
}

TEST_F(SettingsAccessibilityTest, helpAndSetupNameEveryShownControl)
{
    HelpWindow help;
    help.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help.window()));
    EXPECT_EQ(WindowAccess::unnamedControls(help.window()), QStringList());
    help.window()->hide();

    SetupWindow setup([] {});
    setup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(setup.window()));
    EXPECT_EQ(WindowAccess::unnamedControls(setup.window()), QStringList());
    setup.window()->hide();
}

// Guards against: labels and buttons cut off or squeezed, a tab scrolling sideways, or a tab
// to scroll through, when the desktop's text is half as large again.
TEST_F(SettingsAccessibilityTest, everyTabFitsItsTextAtHalfAgainTheFontSize)
{
    WindowAccess::ScaledFont large(1.5);
    SettingsModel model({}, &m_login, nullptr);
    SettingsWindow settings(model);
    settings.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(settings.window()));
    QTabWidget *tabs = settings.window()->tabs();
    for (int tab = 0; tab < tabs->count(); ++tab) {
        const std::string name = tabs->tabText(tab).toStdString();
        tabs->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(WindowAccess::clippedTexts(settings.window()), QStringList()) << name;
        EXPECT_EQ(WindowAccess::sidewaysOverflow(settings.window()), QStringList()) << name;
        auto *area = qobject_cast<QScrollArea *>(tabs->currentWidget());
        ASSERT_NE(area, nullptr);
        // The window grows to its content, up to the screen's height: a screen too low for
        // it is the one case left to scrolling.
        const int room = settings.window()->screen()->availableGeometry().height();
        if (settings.window()->frameGeometry().height() < room) {
            EXPECT_EQ(area->verticalScrollBar()->maximum(), 0)
                << name << " scrolls: its content is " << area->widget()->sizeHint().height() << " high in "
                << area->viewport()->height() << " on a screen " << room << " high";
        }
    }
}

TEST_F(SettingsAccessibilityTest, helpAndSetupFitTheirTextAtHalfAgainTheFontSize)
{
    WindowAccess::ScaledFont large(1.5);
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

// Guards against: notes worked out from the colour they were given last, which fade a step
// further at every switch between light and dark, and refusals that turn grey.
TEST_F(SettingsAccessibilityTest, notesAndRefusalsKeepTheirColoursThroughThemeSwitches)
{
    const QPalette saved = QApplication::palette();
    QPalette light = saved;
    light.setColor(QPalette::Window, QColor(0xef, 0xf0, 0xf1));
    light.setColor(QPalette::WindowText, QColor(0x23, 0x26, 0x29));
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(0x2a, 0x2e, 0x32));
    dark.setColor(QPalette::WindowText, QColor(0xfc, 0xfc, 0xfc));
    QApplication::setPalette(light);
    QWidget window;
    QLabel *note = SettingsForm::note(u"A note"_qs, &window);
    QLabel *refusal = SettingsForm::errorNote(&window);
    const QColor lightNote = note->palette().color(QPalette::WindowText);
    const QColor lightRefusal = refusal->palette().color(QPalette::WindowText);
    EXPECT_EQ(lightNote, Style::secondaryText(light));
    EXPECT_EQ(lightRefusal, Style::warning(light));

    for (int round = 0; round < 3; ++round) {
        QApplication::setPalette(dark);
        QCoreApplication::processEvents();
        EXPECT_EQ(note->palette().color(QPalette::WindowText), Style::secondaryText(dark)) << round;
        EXPECT_EQ(refusal->palette().color(QPalette::WindowText), Style::warning(dark)) << round;
        QApplication::setPalette(light);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(note->palette().color(QPalette::WindowText), lightNote);
    EXPECT_EQ(refusal->palette().color(QPalette::WindowText), lightRefusal);
    QApplication::setPalette(saved);
}
