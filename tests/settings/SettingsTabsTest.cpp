// The AI Tools, Velvix and Updates tabs on Qt's offscreen platform, clicked as a user would
// and checked in the preferences and the fakes.
#include "settings/AIToolsTab.h"
#include "settings/GeneralTab.h"
#include "settings/SettingsModel.h"
#include "settings/SettingsView.h"
#include "settings/UpdatesTab.h"
#include "settings/VelvixTab.h"
#include "core/Defaults.h"
#include "core/Paths.h"
#include "core/Prefs.h"
#include "platform/fake/FakeLanguageModel.h"
#include "platform/fake/FakeUpdater.h"

#include "TestEnvironment.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The labels keep the order of the toggles, so comparing the list checks the order of the clients
// as well as their names.
QStringList texts(const QList<QCheckBox *> &toggles)
{
    QStringList list;
    for (const QCheckBox *toggle : toggles)
        list.append(toggle->text());
    return list;
}

// Index n here and index n in texts() are the same toggle, which lets a test read the two lists
// side by side.
QList<bool> states(const QList<QCheckBox *> &toggles)
{
    QList<bool> list;
    for (const QCheckBox *toggle : toggles)
        list.append(toggle->isChecked());
    return list;
}

// GoogleTest builds a new fixture for each test, so the counters and the fake updater start
// afresh. The preferences are shared by the whole process and are not, which is why SetUp clears
// them.
class SettingsTabsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With the keys removed a test reads the defaults. A test that writes another key has to
        // add it here, or its value leaks into the next test.
        for (const QString &key : {PrefKey::mcpEnabled, PrefKey::mcpClipboardWrite, PrefKey::mcpClients,
                                   PrefKey::mcpAllowedClients, PrefKey::velvixEnabled})
            Defaults::shared().remove(key);
        // The result is ignored on purpose: removing an entry that does not exist fails, and that
        // is the usual case.
        QFile::remove(velvixEntry());
    }

    static QString velvixEntry() { return Paths::dataHome() + u"/applications/net.brindlecove.velvix.desktop"; }

    int registrations = 0;
    std::function<void()> registered; // what the app calls once the registration has ended
    int logOpenings = 0;
    platform::FakeUpdater m_updater;
    // This has to stay below the members above it. Members are built in the order they are
    // declared, and the model is given the updater's address and callbacks that write to the
    // counters.
    SettingsModel m_model{actions(), nullptr, nullptr, &m_updater};

    SettingsActions actions()
    {
        SettingsActions record;
        // The callback is kept instead of run, so the registration stays under way until the test
        // calls registered() itself.
        record.addToClaudeCode = [this](std::function<void()> done) {
            ++registrations;
            registered = std::move(done);
        };
        record.openMCPLog = [this] { ++logOpenings; };
        return record;
    }
};

} // namespace

// Guards against: a client shown under the wrong name or state, or a toggle that does not
// reach the list the MCP server checks.
TEST_F(SettingsTabsTest, aiToolsListTheClientsThatConnectedWithTheirPermission)
{
    {
        // SetUp removed the client list, so this tab has nothing to show. The block ends its life
        // before the preferences change.
        AIToolsTab empty(m_model);
        EXPECT_TRUE(empty.noClientsLine()->isVisibleTo(&empty));
        EXPECT_TRUE(empty.clientToggles().isEmpty());
    }
    // Two of the names have a readable form and the third has none, so it is shown as it was
    // stored. Only claude-ai is allowed, which gives the states false, true, false.
    Prefs::setValue(PrefKey::mcpClients, QStringList{u"claude-code"_qs, u"claude-ai"_qs, u"zed-agent"_qs});
    Prefs::setValue(PrefKey::mcpAllowedClients, QStringList{u"claude-ai"_qs});
    AIToolsTab tab(m_model);
    EXPECT_FALSE(tab.noClientsLine()->isVisibleTo(&tab));
    EXPECT_EQ(texts(tab.clientToggles()), (QStringList{u"Claude Code"_qs, u"Claude Desktop"_qs, u"zed-agent"_qs}));
    EXPECT_EQ(states(tab.clientToggles()), (QList<bool>{false, true, false}));

    // Index 2 is zed-agent. Its click adds it behind claude-ai, and the click on index 1 below
    // takes claude-ai out, leaving zed-agent alone.
    tab.clientToggles().at(2)->click();
    EXPECT_EQ(Prefs::mcpAllowedClients(), (QStringList{u"claude-ai"_qs, u"zed-agent"_qs}));
    // The toggles are fetched again after each click and no pointer is kept, because the tab draws
    // its list anew.
    EXPECT_EQ(states(tab.clientToggles()), (QList<bool>{false, true, true})) << "drawn again from the file";
    tab.clientToggles().at(1)->click();
    EXPECT_EQ(Prefs::mcpAllowedClients(), QStringList{u"zed-agent"_qs});

    EXPECT_FALSE(Prefs::mcpEnabled());
    tab.enabledToggle()->click();
    EXPECT_TRUE(Prefs::mcpEnabled());
    EXPECT_FALSE(Prefs::mcpClipboardWrite()) << "the clipboard switch is its own";
    // The buttons are found by their visible text. If a label changes, nothing is clicked and the
    // two counts below stay at 0, so the test fails instead of passing unnoticed.
    for (QPushButton *button : tab.findChildren<QPushButton *>()) {
        if (button->text() == u"Add to Claude Code" || button->text() == u"Open Access Log")
            button->click();
    }
    EXPECT_EQ(registrations, 1);
    EXPECT_EQ(logOpenings, 1);
}

// Guards against: a second registration started while the first still runs, and a button
// that stays busy after the registration ended.
TEST_F(SettingsTabsTest, addToClaudeCodeIsBusyUntilTheRegistrationHasEnded)
{
    AIToolsTab tab(m_model);
    QPushButton *button = tab.claudeCodeButton();
    button->click();
    // This stops the test if the click started nothing, because registered would then be empty and
    // calling it would throw.
    ASSERT_EQ(registrations, 1);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->text(), u"Adding to Claude Code..."_qs);
    // Qt's click() does nothing on a disabled button, so the count stays at 1.
    button->click();
    EXPECT_EQ(registrations, 1) << "a busy button starts nothing";

    // The fake action changes no preference, so the test writes it before ending the registration.
    // The tab can only show it by reading the preferences again.
    Prefs::setValue(PrefKey::mcpEnabled, true); // what a registration does
    registered();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->text(), u"Add to Claude Code"_qs);
    EXPECT_TRUE(tab.enabledToggle()->isChecked()) << "the tab shows what the registration turned on";
}

// Guards against: a switch that can be used while Velvix is not installed, or a stored choice
// changed merely by showing the tab.
TEST_F(SettingsTabsTest, velvixSwitchIsOffLimitsWithoutTheTerminalAndKeepsItsValue)
{
    Prefs::setValue(PrefKey::velvixEnabled, false);
    {
        VelvixTab tab(m_model);
        // The state line starts empty and is filled in later, so the checks on the switch wait for
        // its text.
        ASSERT_TRUE(waitUntil([&] { return !tab.stateLine()->text().isEmpty(); }, 3000));
        EXPECT_EQ(tab.stateLine()->text(), u"Velvix is not installed");
        EXPECT_FALSE(tab.useToggle()->isEnabled());
        EXPECT_FALSE(tab.useToggle()->isChecked());
    }
    EXPECT_FALSE(Prefs::velvixEnabled());

    ASSERT_TRUE(QDir().mkpath(Paths::dataHome() + u"/applications"));
    QFile entry(velvixEntry());
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Velvix\nExec=velvix\n");
    // Closing writes the buffered text to disk before the new tab looks for the entry.
    entry.close();
    VelvixTab tab(m_model);
    // Installed but not running is enough to make the switch usable. On a timeout the message
    // shows the text the line had instead.
    ASSERT_TRUE(waitUntil([&] { return tab.stateLine()->text() == u"Velvix is not running"; }, 3000))
        << tab.stateLine()->text().toStdString();
    EXPECT_TRUE(tab.useToggle()->isEnabled());
    tab.useToggle()->click();
    EXPECT_TRUE(Prefs::velvixEnabled());
}

// Guards against: update buttons that do nothing because no update source exists.
TEST_F(SettingsTabsTest, updatesNeedAFeedAndShowTheLastCheck)
{
    m_updater.setCanCheck(false);
    {
        UpdatesTab tab(m_model);
        EXPECT_FALSE(tab.checkNowButton()->isEnabled());
        EXPECT_FALSE(tab.automaticToggle()->isEnabled());
        EXPECT_TRUE(tab.noFeedNote()->isVisibleTo(&tab));
        // The version macro has to be a string literal, since the compiler joins it with the
        // opening bracket.
        EXPECT_TRUE(UpdatesTab::versionText().startsWith(QStringLiteral(SNIPWELL_VERSION " (")));
    }

    // In the window, which draws every tab again after each change.
    m_updater.setCanCheck(true);
    SettingsView view(m_model);
    UpdatesTab &tab = *view.updates();
    EXPECT_TRUE(tab.checkNowButton()->isEnabled());
    EXPECT_FALSE(tab.noFeedNote()->isVisibleTo(&tab));
    EXPECT_FALSE(tab.lastCheckLine()->isVisibleTo(&tab)) << "no check yet: the button alone";
    tab.automaticToggle()->click();
    EXPECT_TRUE(m_updater.automaticallyChecks());
    // The fake is given its time before the click, so the redraw after the check finds it. Only
    // the start of the line is compared, which keeps the test free of how the date is written.
    m_updater.setLastCheck(QDateTime(QDate(2026, 12, 1), QTime(9, 30), Qt::UTC));
    tab.checkNowButton()->click();
    EXPECT_EQ(m_updater.checks(), 1);
    EXPECT_TRUE(tab.lastCheckLine()->isVisibleTo(&tab));
    EXPECT_TRUE(tab.lastCheckLine()->text().startsWith(u"Last checked "));
}

// Guards against: an address off this computer accepted (clip text would leave it), or a
// titles switch offered while no model answers.
TEST(SettingsLanguageModelTest, theAddressMustStayOnThisComputerAndTheSwitchNeedsAModel)
{
    Defaults::shared().remove(PrefKey::languageModelURL);
    // With the key removed this is the default address, the one a refused entry has to leave in
    // place.
    const QString stored = Prefs::languageModelURL();
    platform::FakeLanguageModel languageModel;
    languageModel.setAvailable(false);
    SettingsModel model(SettingsActions(), nullptr, nullptr, nullptr, &languageModel);
    SettingsView view(model);
    GeneralTab &general = *view.general();
    model.windowShown();
    // The condition never holds, so this spends the full 300 ms and gives a late answer the chance
    // to show the switch wrongly.
    waitUntil([] { return false; }, 300);
    EXPECT_FALSE(general.titlesToggle()->isVisibleTo(&general)) << "no model answers";

    const struct {
        const char *name;
        QString address;
        bool taken;
    } cases[] = {
        {"another computer", u"http://remote.example:11434/v1"_qs, false},
        {"this computer", u"http://127.0.0.1:8080/v1"_qs, true},
    };
    for (const auto &c : cases) {
        general.modelAddressField()->setText(c.address);
        // setText() does not send editingFinished, which Qt sends on Return or when the focus
        // leaves, so the test sends it.
        emit general.modelAddressField()->editingFinished();
        EXPECT_EQ(Prefs::languageModelURL(), c.taken ? c.address : stored) << c.name;
        EXPECT_EQ(general.modelNote()->isVisibleTo(&general), !c.taken) << c.name;
    }

    languageModel.setAvailable(true);
    // The model is asked again when the window is shown, and the answer may come later, hence the
    // wait.
    model.windowShown();
    EXPECT_TRUE(waitUntil([&] { return general.titlesToggle()->isVisibleTo(&general); }, 3000))
        << "the switch shows once the model answers";
    // The spaces around the name are dropped before it is stored.
    general.modelNameField()->setText(u"  llama3  "_qs);
    emit general.modelNameField()->editingFinished();
    EXPECT_EQ(Prefs::languageModelName(), u"llama3");
}
