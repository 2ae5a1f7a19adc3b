// The settings window on Qt's offscreen platform, driven the way a user drives it (clicks,
// keys, the focus going elsewhere) and checked in the preferences file itself.
#include "settings/GeneralTab.h"
#include "settings/PrivacyTab.h"
#include "settings/SettingsModel.h"
#include "settings/SettingsView.h"
#include "settings/SettingsWindow.h"
#include "ui/ShortcutRecorder.h"
#include "settings/ShortcutRow.h"
#include "core/Defaults.h"
#include "core/Prefs.h"
#include "store/Store.h"
#include "platform/Services.h"
#include "platform/fake/FakeKeyPoster.h"
#include "platform/fake/FakeKeyboardLayout.h"
#include "platform/fake/FakeLoginItem.h"

#include "TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr quint32 keyK = 40;
constexpr quint32 keyL = 37;
constexpr Qt::KeyboardModifiers ctrlSuper = Qt::ControlModifier | Qt::MetaModifier;

// What the preferences file holds now, as another program would read it.
QJsonObject preferencesFile()
{
    QFile file(Defaults::shared().filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

class SettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const QString &key : {PrefKey::islandOpensOnHover, PrefKey::hoverWithoutNotch, PrefKey::retentionLimit,
                                   PrefKey::shortcutIsland, PrefKey::quickPasteModifiers, PrefKey::clearOnQuit,
                                   PrefKey::ignoredApps, PrefKey::languageModelName})
            Defaults::shared().remove(key);
        Defaults::shared().remove(u"frame."_qs + SettingsWindow::frameName);
        m_layout.setCharacter(keyK, u"k"_qs);
        m_layout.setCharacter(keyL, u"l"_qs);
        platform::Services services;
        services.keyPoster = &m_poster;
        services.permissions = &m_poster;
        services.keyboardLayout = &m_layout;
        platform::install(services);
        m_window.show();
        ASSERT_TRUE(m_window.window());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.window()));
    }

    void TearDown() override
    {
        if (m_window.window())
            m_window.window()->hide();
        platform::install({});
    }

    SettingsActions actions()
    {
        SettingsActions actions;
        actions.shortcutsChanged = [this] { ++m_shortcutsChanged; };
        actions.recordingChanged = [this](bool on) { m_recording.append(on); };
        actions.clipCombos = [] { return QList<KeyCombo>(); };
        actions.hoverChanged = [this] { ++m_hoverChanged; };
        actions.setRetention = [this](int limit) {
            m_retentionAsked.append(limit);
            if (m_retentionAnswer)
                Prefs::setValue(PrefKey::retentionLimit, limit);
            return m_retentionAnswer;
        };
        return actions;
    }

    // A click on the box of a toggle (a click past its text does nothing).
    static void click(QCheckBox *toggle)
    {
        QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(8, toggle->height() / 2));
    }

    GeneralTab &general() { return *m_window.window()->general(); }
    PrivacyTab &privacy() { return *m_window.window()->privacy(); }
    ShortcutRow &islandRow() { return *general().shortcutRows().front(); }

    // A key press as X delivers it, with the key's scan code, to the window.
    void press(int qtKey, Qt::KeyboardModifiers modifiers, quint32 scanCode)
    {
        QKeyEvent event(QEvent::KeyPress, qtKey, modifiers, scanCode, 0, 0, QString());
        QCoreApplication::sendEvent(m_window.window(), &event);
    }

    platform::FakeKeyPoster m_poster;
    platform::FakeKeyboardLayout m_layout;
    platform::FakeLoginItem m_login;
    int m_shortcutsChanged = 0;
    int m_hoverChanged = 0;
    QList<bool> m_recording;
    QList<int> m_retentionAsked;
    bool m_retentionAnswer = true;
    SettingsModel m_model{actions(), &m_login, nullptr};
    SettingsWindow m_window{m_model};
};

// Guards against: a window made anew on every show (losing its place and state), tabs out
// of order, or a resizable frame.
TEST_F(SettingsWindowTest, oneFixedWindowWithItsFiveTabs)
{
    SettingsView *view = m_window.window();
    EXPECT_EQ(view->windowTitle(), u"Snipwell Settings"_qs);
    EXPECT_EQ(view->width(), SettingsView::preferredWidth) << "at the usual font size";
    EXPECT_GE(view->height(), SettingsView::minimumHeight);
    EXPECT_EQ(view->minimumSize(), view->maximumSize()) << "not resizable";
    const auto *general = qobject_cast<QScrollArea *>(view->tabs()->widget(0));
    ASSERT_TRUE(general);
    QCoreApplication::processEvents();
    EXPECT_EQ(general->verticalScrollBar()->maximum(), 0) << "the General tab fits without scrolling";
    // One column at the usual font size, each section as wide as the tab.
    for (const int tab : {1, 0}) {
        view->tabs()->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        const QWidget *page = qobject_cast<const QScrollArea *>(view->tabs()->widget(tab))->widget();
        for (const QGroupBox *section : page->findChildren<QGroupBox *>(Qt::FindDirectChildrenOnly))
            EXPECT_GE(section->width(), page->width() - 20) << section->title().toStdString();
    }
    QStringList tabs;
    for (int i = 0; i < view->tabs()->count(); ++i)
        tabs.append(view->tabs()->tabText(i));
    EXPECT_EQ(tabs, (QStringList{u"General"_qs, u"Privacy"_qs, u"AI Tools"_qs, u"Velvix"_qs, u"Updates"_qs}));
    view->close();
    EXPECT_TRUE(Defaults::shared().value(u"frame."_qs + SettingsWindow::frameName).isValid()) << "place saved";
    m_window.show();
    EXPECT_EQ(m_window.window(), view) << "the same window again";
}

// Guards against: a toggle that shows one thing and stores another, or the island toggles
// that depend on hovering staying usable while it is off.
TEST_F(SettingsWindowTest, aClickedToggleIsWrittenToTheFileAndTheDependentTogglesFollow)
{
    // Hovering is off by default; a click turns it on, a second one off again.
    ASSERT_FALSE(general().hoverToggle()->isChecked());
    ASSERT_FALSE(general().withoutNotchToggle()->isEnabled());
    click(general().hoverToggle());
    EXPECT_EQ(preferencesFile().value(PrefKey::islandOpensOnHover), QJsonValue(true));
    EXPECT_TRUE(general().withoutNotchToggle()->isEnabled());
    click(general().hoverToggle());
    EXPECT_EQ(preferencesFile().value(PrefKey::islandOpensOnHover), QJsonValue(false));
    EXPECT_EQ(m_hoverChanged, 2);
    EXPECT_FALSE(general().hoverToggle()->isChecked());
    EXPECT_FALSE(general().withoutNotchToggle()->isEnabled());
    EXPECT_FALSE(general().takesKeyboardToggle()->isEnabled());
    EXPECT_FALSE(preferencesFile().contains(PrefKey::hoverWithoutNotch)) << "the others keep their values";

    m_window.window()->tabs()->setCurrentIndex(1);
    click(privacy().clearOnQuitToggle());
    EXPECT_EQ(preferencesFile().value(PrefKey::clearOnQuit), QJsonValue(true));

    // Written elsewhere: the window shows it once the model says so.
    Prefs::setValue(PrefKey::islandOpensOnHover, true);
    emit m_model.changed();
    EXPECT_TRUE(general().hoverToggle()->isChecked());
    EXPECT_TRUE(general().withoutNotchToggle()->isEnabled());
}

// Guards against: a switch that stays ticked although its change never reached the disk
// (a full disk, a folder that cannot be written), and an error that outlives the next save.
TEST_F(SettingsWindowTest, aChangeThatCannotBeSavedIsSaidAndTheSwitchGoesBack)
{
    m_window.window()->tabs()->setCurrentIndex(1);
    ASSERT_FALSE(privacy().clearOnQuitToggle()->isChecked());
    const QString folder = QFileInfo(Defaults::shared().filePath()).absolutePath();
    // Root may write anywhere: a file in the folder's place is what stops the write here.
    ASSERT_TRUE(QDir().rename(folder, folder + u".away"));
    {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    click(privacy().clearOnQuitToggle());
    EXPECT_FALSE(privacy().clearOnQuitToggle()->isChecked()) << "the box shows what is saved";
    EXPECT_FALSE(Prefs::clearOnQuit());
    EXPECT_FALSE(m_window.window()->saveErrorLine()->isHidden());
    EXPECT_TRUE(m_window.window()->saveErrorLine()->text().startsWith(u"Could not save the change"));

    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().rename(folder + u".away", folder));
    click(privacy().clearOnQuitToggle());
    EXPECT_TRUE(privacy().clearOnQuitToggle()->isChecked());
    EXPECT_EQ(preferencesFile().value(PrefKey::clearOnQuit), QJsonValue(true));
    EXPECT_TRUE(m_window.window()->saveErrorLine()->isHidden()) << "a saved change clears the error";
}

// Guards against: the picker showing a limit the user cancelled.
TEST_F(SettingsWindowTest, aPickedRetentionGoesThroughTheAppAndACancelShowsTheStoredLimit)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(PrivacyTab::retentionLabel(1000), u"1,000 clips"_qs);
    EXPECT_EQ(PrivacyTab::retentionLabel(5000), u"5,000 clips (default)"_qs);
    EXPECT_EQ(PrivacyTab::retentionLabel(25000), u"25,000 clips"_qs);
    EXPECT_EQ(PrivacyTab::retentionLabel(100000), u"100,000 clips"_qs);
    EXPECT_EQ(PrivacyTab::retentionLabel(Store::noLimit), u"No limit"_qs);
    QLocale::setDefault(QLocale::c());

    QComboBox *picker = privacy().retentionPicker();
    ASSERT_EQ(picker->currentData().toInt(), 5000);
    m_window.window()->tabs()->setCurrentIndex(1);
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Down);
    EXPECT_EQ(m_retentionAsked, QList<int>{10000});
    EXPECT_EQ(preferencesFile().value(PrefKey::retentionLimit), QJsonValue(10000));
    EXPECT_EQ(picker->currentData().toInt(), 10000);

    m_retentionAnswer = false;
    QTest::keyClick(picker, Qt::Key_Down);
    EXPECT_EQ(m_retentionAsked, (QList<int>{10000, 25000}));
    EXPECT_EQ(preferencesFile().value(PrefKey::retentionLimit), QJsonValue(10000));
    EXPECT_EQ(picker->currentData().toInt(), 10000) << "the picker returns to the stored limit";
}

// Guards against: a recorded shortcut not stored, or the hot keys not let go while recording.
TEST_F(SettingsWindowTest, aRecordedShortcutIsStoredAndTheHotKeysComeBack)
{
    QTest::mouseClick(islandRow().recorder()->button(), Qt::LeftButton);
    EXPECT_EQ(m_model.recordingRow(), u"island"_qs);
    EXPECT_EQ(m_recording, QList<bool>{true});
    EXPECT_FALSE(islandRow().resetButton()->isEnabled()) << "at its default";

    press(Qt::Key_K, ctrlSuper, keyK);
    const KeyCombo ctrlSuperK{keyK, KeyCombo::command | KeyCombo::control};
    EXPECT_EQ(preferencesFile().value(PrefKey::shortcutIsland), QJsonValue(ctrlSuperK.storage()));
    EXPECT_EQ(m_shortcutsChanged, 1);
    EXPECT_EQ(m_recording, (QList<bool>{true, false}));
    EXPECT_FALSE(m_model.recordingRow());
    EXPECT_EQ(islandRow().recorder()->button()->text(), ctrlSuperK.display());
    EXPECT_TRUE(islandRow().resetButton()->isEnabled());

    QTest::mouseClick(islandRow().resetButton(), Qt::LeftButton);
    EXPECT_FALSE(preferencesFile().contains(PrefKey::shortcutIsland));
    EXPECT_EQ(islandRow().note()->text(), QString());
}

// Guards against: every hot key staying let go after the user closed the window or clicked
// into another one in the middle of a recording.
TEST_F(SettingsWindowTest, closingOrLosingTheFocusEndsARecording)
{
    struct Case {
        const char *name;
        std::function<void()> leave;
    };
    QWidget other;
    const std::vector<Case> cases = {
        {"focus taken",
         [&] {
             other.show();
             QApplication::setActiveWindow(&other);
         }},
        {"closed", [&] { m_window.window()->close(); }},
    };
    for (const Case &c : cases) {
        m_recording.clear();
        m_window.show();
        QApplication::setActiveWindow(m_window.window());
        QTest::mouseClick(islandRow().recorder()->button(), Qt::LeftButton);
        ASSERT_EQ(m_recording, QList<bool>{true}) << c.name;
        c.leave();
        EXPECT_TRUE(waitUntil([&] { return !m_model.recordingRow(); }, 2000)) << c.name;
        EXPECT_EQ(m_recording, (QList<bool>{true, false})) << c.name;
        EXPECT_FALSE(islandRow().recorder()->isRecording()) << c.name;
    }
}

// Guards against: a refused quick-paste choice left showing in the picker, or its reason unsaid.
TEST_F(SettingsWindowTest, aRefusedQuickPasteChoiceIsSaidInRedAndThePickerReturns)
{
    const KeyCombo taken = KeyCombo::quickPasteCombos(QuickPasteModifiers::controlOption).at(0);
    Prefs::setShortcut(PrefKey::shortcutIsland, taken.storage());
    QComboBox *picker = general().quickPastePicker();
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Down); // Super+Alt
    EXPECT_EQ(picker->currentIndex(), 0);
    EXPECT_FALSE(preferencesFile().contains(PrefKey::quickPasteModifiers));
    EXPECT_EQ(general().quickNote()->text(), m_model.quickNote());
    EXPECT_FALSE(m_model.quickNote().isEmpty());
    EXPECT_EQ(m_shortcutsChanged, 0);
}

// Guards against: a Remove that brings the default list back, or rows that outlive their app.
TEST_F(SettingsWindowTest, removingTheLastIgnoredAppLeavesAnEmptyListUntilDefaultsAreRestored)
{
    Prefs::setIgnoredApps({u"com.example.Gone"_qs, u"com.example.Kept"_qs});
    emit m_model.changed();
    m_window.window()->tabs()->setCurrentIndex(1);
    QListView *list = privacy().ignoredList();
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_FALSE(privacy().removeAppButton()->isEnabled()) << "nothing chosen to remove";
    list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
    QTest::mouseClick(privacy().removeAppButton(), Qt::LeftButton);
    EXPECT_EQ(preferencesFile().value(PrefKey::ignoredApps), QJsonValue(QJsonArray{u"com.example.Kept"_qs}));

    list->selectAll();
    QTest::mouseClick(privacy().removeAppButton(), Qt::LeftButton);
    EXPECT_EQ(preferencesFile().value(PrefKey::ignoredApps), QJsonValue(QJsonArray()));
    EXPECT_FALSE(list->isVisibleTo(m_window.window()));
    const QList<QLabel *> labels = privacy().findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(labels.cbegin(), labels.cend(), [&](const QLabel *label) {
        return label->isVisibleTo(m_window.window()) && label->text() == u"No apps are ignored."_qs;
    }));

    QTest::mouseClick(privacy().restoreDefaultsButton(), Qt::LeftButton);
    EXPECT_FALSE(preferencesFile().contains(PrefKey::ignoredApps));
    EXPECT_EQ(list->model()->rowCount(), Prefs::defaultIgnoredApps().size());
}

// Guards against: a failed autostart change shown as done.
TEST_F(SettingsWindowTest, launchAtLoginShowsTheFailureInRedAndTheRealState)
{
    m_login.failNextChange(u"Read-only file system"_qs);
    click(general().launchAtLoginToggle());
    EXPECT_FALSE(general().launchAtLoginToggle()->isChecked());
    EXPECT_TRUE(general().loginError()->isVisibleTo(m_window.window()));
    EXPECT_EQ(general().loginError()->text(), u"Could not change it: Read-only file system"_qs);

    click(general().launchAtLoginToggle());
    EXPECT_TRUE(general().launchAtLoginToggle()->isChecked());
    EXPECT_EQ(m_login.status(), platform::LoginItem::Status::enabled);
    EXPECT_FALSE(general().loginError()->isVisibleTo(m_window.window()));
}

} // namespace

// Guards against: Esc leaving the window open, or closing it while a shortcut is being
// recorded (Esc gives that up) or while a typed change waits to be saved.
TEST_F(SettingsWindowTest, escClosesTheWindowUnlessARecordingOrATypedChangeIsUnderWay)
{
    SettingsView *view = m_window.window();
    QApplication::setActiveWindow(view);

    QTest::mouseClick(islandRow().recorder()->button(), Qt::LeftButton);
    ASSERT_TRUE(islandRow().recorder()->isRecording());
    press(Qt::Key_Escape, {}, 9);
    EXPECT_FALSE(islandRow().recorder()->isRecording());
    EXPECT_TRUE(view->isVisible()) << "the first Esc ends the recording only";

    auto *name = view->findChild<QLineEdit *>(u"languageModelName"_qs);
    ASSERT_TRUE(name);
    name->setFocus();
    QTest::keyClicks(name, u"llama"_qs);
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_TRUE(view->isVisible()) << "a typed name not yet saved stays";
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(Prefs::languageModelName(), u"llama"_qs);
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_FALSE(view->isVisible()) << "once saved, Esc closes";

    m_window.show();
    QTest::keyClick(view->tabs(), Qt::Key_Escape);
    EXPECT_FALSE(view->isVisible());
}

// Guards against: a taken combination refused without a word (a note pushed out of the
// window's width), a refusal left standing after a good combination, and rows that jump as
// notes come and go.
TEST_F(SettingsWindowTest, aRefusalIsSaidInTheRowUntilAGoodCombinationAndNothingMoves)
{
    SettingsView *view = m_window.window();
    QApplication::setActiveWindow(view);
    QLabel *note = islandRow().note();
    const int height = islandRow().height();
    QTest::mouseClick(islandRow().recorder()->button(), Qt::LeftButton);
    press(Qt::Key_L, ctrlSuper, keyL); // the Library's
    EXPECT_EQ(note->text(), u"Ctrl+Super+L is already \"Open the Library\""_qs);
    EXPECT_TRUE(note->isVisibleTo(view));
    QCoreApplication::processEvents();
    const QRect shown(note->mapTo(view, QPoint(0, 0)), note->size());
    EXPECT_TRUE(view->rect().contains(shown)) << "the reason is inside the window";
    EXPECT_EQ(islandRow().height(), height);

    press(Qt::Key_K, ctrlSuper, keyK);
    EXPECT_EQ(note->text(), QString()) << "a good combination clears the refusal";
    QCoreApplication::processEvents();
    EXPECT_EQ(islandRow().height(), height);
}
