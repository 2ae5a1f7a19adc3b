// The settings window's model without a window: the recording flag and the hot keys it
// lets go, quick paste, shortcut reset, launch at login through a fake autostart, the
// ignored apps read from desktop entries, and writes by another process being noticed.
#include "settings/IgnoredAppsModel.h"
#include "settings/SettingsModel.h"
#include "core/Defaults.h"
#include "core/Prefs.h"
#include "core/PrefsWatcher.h"
#include "platform/fake/FakeLoginItem.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

static std::ostream &operator<<(std::ostream &out, const QString &text)
{
    return out << text.toStdString();
}

namespace {

using Status = platform::LoginItem::Status;

// What the app was asked to do.
struct Calls {
    int shortcutsChanged = 0;
    QList<bool> recording;
    QList<KeyCombo> clipCombos;
    QList<int> retention;
    bool retentionAccepted = true;

    SettingsActions actions()
    {
        SettingsActions actions;
        actions.shortcutsChanged = [this] { ++shortcutsChanged; };
        actions.recordingChanged = [this](bool on) { recording.append(on); };
        actions.clipCombos = [this] { return clipCombos; };
        actions.setRetention = [this](int limit) {
            retention.append(limit);
            if (retentionAccepted)
                Prefs::setValue(PrefKey::retentionLimit, limit);
            return retentionAccepted;
        };
        return actions;
    }
};

class SettingsModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const QString &key : {PrefKey::quickPasteModifiers, PrefKey::ignoredApps, PrefKey::shortcutIsland,
                                   PrefKey::shortcutLibrary, PrefKey::shortcutQueue, PrefKey::mcpClients})
            Defaults::shared().remove(key);
        clearLog();
    }

    Calls m_calls;
    platform::FakeLoginItem m_login;
    SettingsModel m_model{m_calls.actions(), &m_login, nullptr};
};

// Guards against: hot keys left unregistered after a recording, or dropped and grabbed again
// when the recording only moves from one row to another.
TEST_F(SettingsModelTest, recordingRowCallsRecordingChangedOnlyBetweenNoneAndARow)
{
    struct Step {
        std::optional<QString> row;
        QList<bool> callsAfter;
    };
    const std::vector<Step> steps = {
        {u"island"_qs, {true}},
        {u"island"_qs, {true}},                  // the same row again: nothing
        {u"library"_qs, {true}},                 // another row: nothing
        {std::nullopt, {true, false}},
        {std::nullopt, {true, false}},           // already none: nothing
        {u"queue"_qs, {true, false, true}},
    };
    QSignalSpy changed(&m_model, &SettingsModel::changed);
    for (const Step &step : steps) {
        m_model.setRecordingRow(step.row);
        EXPECT_EQ(m_model.recordingRow(), step.row);
        EXPECT_EQ(m_calls.recording, step.callsAfter) << "after " << step.row.value_or(u"none"_qs);
    }
    EXPECT_EQ(changed.count(), 4) << "only real changes redraw";
}

// Guards against: closing the window or clicking into another one leaving every hot key let go.
TEST_F(SettingsModelTest, endRecordingGivesTheHotKeysBackOnceAndOnlyWhenRecording)
{
    m_model.endRecording();
    EXPECT_TRUE(m_calls.recording.isEmpty()) << "nothing was recording";
    m_model.setRecordingRow(u"library"_qs);
    m_model.endRecording();
    m_model.endRecording(); // the close after the focus loss
    EXPECT_EQ(m_calls.recording, (QList<bool>{true, false}));
    EXPECT_FALSE(m_model.recordingRow());
}

// Guards against: a quick-paste choice that steals a clip's shortcut being stored, or a
// refusal that outlives the next good choice or the next show.
TEST_F(SettingsModelTest, quickPasteChoiceIsRefusedWhenAClipHoldsOneOfItsCombinations)
{
    m_calls.clipCombos = {KeyCombo::quickPasteCombos(QuickPasteModifiers::controlOption).at(2)};
    const auto expected = GlobalShortcuts::conflict(QuickPasteModifiers::controlOption, m_calls.clipCombos);
    ASSERT_TRUE(expected);

    m_model.chooseQuickPaste(QuickPasteModifiers::controlOption);
    EXPECT_EQ(m_model.quickNote(), *expected);
    EXPECT_FALSE(Defaults::shared().value(PrefKey::quickPasteModifiers).isValid()) << "nothing stored";
    EXPECT_EQ(m_calls.shortcutsChanged, 0);

    m_model.chooseQuickPaste(QuickPasteModifiers::optionCommand);
    EXPECT_EQ(m_model.quickNote(), QString());
    EXPECT_EQ(Defaults::shared().value(PrefKey::quickPasteModifiers).toString(), u"optionCommand"_qs);
    EXPECT_EQ(Prefs::quickPasteModifiers(), QuickPasteModifiers::optionCommand);
    EXPECT_EQ(m_calls.shortcutsChanged, 1);

    m_model.chooseQuickPaste(QuickPasteModifiers::controlOption);
    ASSERT_FALSE(m_model.quickNote().isEmpty());
    m_model.windowShown();
    EXPECT_EQ(m_model.quickNote(), QString()) << "showing the window again forgets the refusal";
}

// Guards against: Reset taking back a default another shortcut now uses, or a recorded
// default kept as a stored value that Reset could never remove.
TEST_F(SettingsModelTest, shortcutsAreStoredResetAndRefusedWhenTheDefaultIsTaken)
{
    const KeyCombo islandDefault = GlobalShortcuts::defaultCombo(GlobalShortcut::island);
    const KeyCombo other{40, KeyCombo::control | KeyCombo::command}; // Ctrl+Super+K
    m_model.recordShortcut(GlobalShortcut::island, other);
    EXPECT_EQ(Prefs::shortcut(PrefKey::shortcutIsland), other.storage());
    m_model.recordShortcut(GlobalShortcut::island, islandDefault);
    EXPECT_FALSE(Prefs::shortcut(PrefKey::shortcutIsland)) << "the default is not stored";
    EXPECT_EQ(m_calls.shortcutsChanged, 2);

    // The island moves away and the Library takes its default.
    m_model.recordShortcut(GlobalShortcut::island, other);
    m_model.recordShortcut(GlobalShortcut::library, islandDefault);
    EXPECT_TRUE(m_model.resetShortcut(GlobalShortcut::island).has_value());
    EXPECT_EQ(Prefs::shortcut(PrefKey::shortcutIsland), other.storage()) << "the refused reset changes nothing";
    EXPECT_EQ(m_calls.shortcutsChanged, 4);

    EXPECT_FALSE(m_model.resetShortcut(GlobalShortcut::library));
    EXPECT_FALSE(m_model.resetShortcut(GlobalShortcut::island)) << "free again once the Library let go";
    EXPECT_FALSE(Prefs::shortcut(PrefKey::shortcutIsland));
    EXPECT_EQ(m_calls.shortcutsChanged, 6);
}

// Guards against: a failed change of the autostart entry going unseen, or the toggle showing
// what was asked instead of what is.
TEST_F(SettingsModelTest, launchAtLoginShowsTheRealStatusAndAFailure)
{
    EXPECT_EQ(m_model.loginStatus(), Status::notRegistered);
    m_model.setLaunchAtLogin(true);
    EXPECT_EQ(m_model.loginStatus(), Status::enabled);
    EXPECT_FALSE(m_model.loginError());

    m_login.failNextChange(u"Permission denied"_qs);
    m_model.setLaunchAtLogin(false);
    EXPECT_EQ(m_model.loginStatus(), Status::enabled) << "still on: the change failed";
    EXPECT_EQ(m_model.loginError(), u"Could not change it: Permission denied"_qs);
    m_model.windowShown();
    EXPECT_TRUE(m_model.loginError()) << "the error stays until the next change";

    m_model.setLaunchAtLogin(false);
    EXPECT_FALSE(m_model.loginError());
    EXPECT_EQ(m_model.loginStatus(), Status::notRegistered);
    EXPECT_EQ(logMessages(), (QStringList{u"launch at login: enabled"_qs, u"launch at login: Permission denied"_qs,
                                          u"launch at login: enabled"_qs, u"launch at login: not registered"_qs}));

    // The user removed the entry by hand meanwhile: showing the window reads it again.
    m_login.setStatus(Status::notFound);
    m_model.windowShown();
    EXPECT_EQ(m_model.loginStatus(), Status::notFound);
}

// Installed applications in a private data folder.
class IgnoredAppsTest : public SettingsModelTest {
protected:
    void SetUp() override
    {
        SettingsModelTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(QDir().mkpath(m_dataDir.filePath(u"applications"_qs)));
        writeEntry(u"org.example.Zeta"_qs, u"Name=zeta\nIcon=zeta-icon\n"_qs);
        writeEntry(u"org.example.Alpha"_qs, u"Name=Alpha\nIcon=/opt/alpha/alpha.png\n"_qs);
        writeEntry(u"org.example.Eclair"_qs, u"Name=\u00c9clair\nIcon=eclair\n"_qs);
        writeEntry(u"org.example.Bare"_qs, u"Exec=bare\n"_qs); // no name, no icon
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    void writeEntry(const QString &id, const QString &keys)
    {
        QFile file(m_dataDir.filePath(u"applications/"_qs + id + u".desktop"_qs));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((u"[Desktop Entry]\nType=Application\n"_qs + keys).toUtf8());
    }

    static QStringList ids(const QList<AppEntry> &entries)
    {
        QStringList out;
        for (const AppEntry &entry : entries)
            out.append(entry.id);
        return out;
    }

    QTemporaryDir m_dataDir;
    EnvironmentGuard m_dirs{"XDG_DATA_DIRS", m_dataDir.path().toUtf8()};
};

// Guards against: rows without a readable name or icon, rows twice, or a list in the order
// the file happens to hold.
TEST_F(IgnoredAppsTest, entriesComeFromDesktopEntriesSortedWithoutDuplicates)
{
    IgnoredAppsModel model;
    model.setIds({u"org.example.Zeta"_qs, u"org.example.Alpha"_qs, u"com.example.Missing"_qs, u"org.example.Eclair"_qs,
                  u"org.example.Zeta"_qs, u""_qs, u"org.example.Bare"_qs});
    const QList<AppEntry> expected = {
        {u"org.example.Alpha"_qs, u"Alpha"_qs, u"/opt/alpha/alpha.png"_qs},
        {u"com.example.Missing"_qs, u"com.example.Missing"_qs, AppEntry::genericIconName},
        {u"org.example.Eclair"_qs, u"\u00c9clair"_qs, u"eclair"_qs},
        {u"org.example.Bare"_qs, u"org.example.Bare"_qs, AppEntry::genericIconName},
        {u"org.example.Zeta"_qs, u"zeta"_qs, u"zeta-icon"_qs},
    };
    EXPECT_EQ(ids(model.entries()), ids(expected));
    EXPECT_EQ(model.entries(), expected);
    EXPECT_EQ(model.index(0).data(IgnoredAppsModel::IdRole), u"org.example.Alpha"_qs);
    EXPECT_FALSE(model.index(1).data(Qt::DecorationRole).value<QIcon>().isNull()) << "a missing icon has a fallback";
}

// Guards against: an outside edit naming 200,000 apps freezing the window (a row, a lookup
// and an icon each), and a removal in the cut list dropping the apps it did not show.
TEST_F(IgnoredAppsTest, aHugeListIsCutToItsBoundAndARemovalKeepsTheUnlistedIds)
{
    QStringList many;
    for (int i = 0; i < 200000; ++i)
        many.append(u"org.example.Many" + QString::number(i).rightJustified(6, u'0'));
    Prefs::setValue(PrefKey::ignoredApps, many);
    IgnoredAppsModel model;
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.setIds(Prefs::ignoredApps());
    EXPECT_EQ(model.rowCount(), IgnoredAppsModel::maxListed);
    EXPECT_EQ(model.unlisted(), 200000 - IgnoredAppsModel::maxListed);
    model.setIds(Prefs::ignoredApps());
    EXPECT_EQ(reset.count(), 1) << "the same list again is not listed anew";

    m_model.removeIgnoredApps({model.index(0).data(IgnoredAppsModel::IdRole).toString()});
    EXPECT_EQ(Prefs::ignoredApps().size(), 199999);
    EXPECT_TRUE(Prefs::ignoredApps().contains(many.last())) << "an unlisted id stays ignored";
}

// Guards against: a removal that brings the default list back, or an add that loses the
// defaults the user had.
TEST_F(IgnoredAppsTest, addRemoveAndRestoreDefaultsWriteThePreference)
{
    QSignalSpy changed(&m_model, &SettingsModel::changed);
    const QStringList defaults = Prefs::defaultIgnoredApps();
    ASSERT_FALSE(defaults.isEmpty());

    EXPECT_TRUE(m_model.addIgnoredApp(u"org.example.Alpha"_qs));
    EXPECT_FALSE(m_model.addIgnoredApp(u"  "_qs)) << "an entry without an app id cannot be ignored";
    QStringList withAlpha = defaults;
    withAlpha.append(u"org.example.Alpha"_qs);
    withAlpha.sort();
    EXPECT_EQ(Prefs::ignoredApps(), withAlpha);

    m_model.removeIgnoredApps({withAlpha.first()});
    m_model.removeIgnoredApps(withAlpha.mid(1));
    EXPECT_TRUE(Prefs::ignoredApps().isEmpty());
    EXPECT_EQ(Defaults::shared().value(PrefKey::ignoredApps).toStringList(), QStringList())
        << "an empty list is kept, not the defaults";

    m_model.restoreIgnoredDefaults();
    EXPECT_FALSE(Defaults::shared().value(PrefKey::ignoredApps).isValid());
    EXPECT_EQ(Prefs::ignoredApps(), defaults);
    EXPECT_EQ(changed.count(), 4);
}

// Guards against: a client noted by the MCP server (another process) not showing until the
// window is opened again.
TEST_F(SettingsModelTest, aWriteByAnotherProcessIsNoticedWithinASecond)
{
    PrefsWatcher watcher(Defaults::shared());
    SettingsModel model(m_calls.actions(), &m_login, &watcher);
    QSignalSpy changed(&model, &SettingsModel::changed);
    QProcess helper;
    helper.start(QStringLiteral(SNIPWELL_TEST_HELPER), {u"prefs-set"_qs, PrefKey::mcpClients, u"[\"Zed\"]"_qs});
    ASSERT_TRUE(helper.waitForFinished(10000));
    ASSERT_EQ(helper.exitCode(), 0);
    EXPECT_TRUE(waitUntil([&] { return changed.count() > 0; }, 1000)) << "not noticed within a second";
    EXPECT_EQ(Prefs::mcpClients(), QStringList{u"Zed"_qs}) << "and read again";
}

} // namespace
