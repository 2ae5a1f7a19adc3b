/*
 * Exercises the preferences from typed reads and their fallbacks down to the JSON file that stores
 * them. Tests of single settings go through Prefs and the shared Defaults, whose keys the fixture
 * clears first, while most tests that damage or replace the file build their own Defaults on a
 * path in a temporary folder. A helper process plays the second program on the shared file, so a
 * value has to be on disk before the helper starts. The watcher tests need a running event loop,
 * because outside changes arrive there as signals.
 */
#include "core/Defaults.h"
#include "core/Prefs.h"
#include "core/PrefsWatcher.h"

#include "TestEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// Each test gets a new fixture object, while Defaults::shared() is one store for the whole
// process, so values would pass from test to test without the cleanup in SetUp.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A removed key reads as its default, which many tests take as their starting point. A
        // test that writes a further key to the shared store should add it to this list.
        for (const QString &key : {PrefKey::retentionLimit, PrefKey::saveScreenshots, PrefKey::mcpEnabled,
                                   PrefKey::velvixEnabled, PrefKey::quickPasteModifiers, PrefKey::ignoredApps,
                                   PrefKey::mcpClients, PrefKey::mcpAllowedClients, PrefKey::shortcutIsland,
                                   PrefKey::pasteQueue, PrefKey::clearOnQuit, PrefKey::islandOpensOnHover})
            Defaults::shared().remove(key);
    }

    // Runs the helper process; returns its standard output, trimmed.
    static QString helper(const QStringList &arguments)
    {
        // The child inherits this process's environment, so variables set for the test home reach
        // it too.
        QProcess process;
        process.start(QStringLiteral(SNIPWELL_TEST_HELPER), arguments);
        // Blocks until the helper has ended, so its writes are done when this returns. The checks
        // are EXPECT because ASSERT needs a function that returns void.
        EXPECT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    // Both ends are included: names(2, 30) gives client2 to client30, which is 29 names.
    static QStringList names(int from, int to)
    {
        QStringList list;
        for (int i = from; i <= to; ++i)
            list << u"client" + QString::number(i);
        return list;
    }
};

} // namespace

TEST_F(PrefsTest, retentionLimitReadsOnlyTheOfferedChoices)
{
    // An invalid QVariant stands for an absent key. Whatever is not an offered choice falls back
    // to 5000, so 1000.5 is not rounded to 1000, yet the text "25000" counts as the number. Of the
    // negative values here only -1 is kept, as no limit.
    const struct {
        const char *name;
        QVariant stored;
        int expected;
    } cases[] = {
        {"absent", QVariant(), 5000},
        {"five_thousand", 5000, 5000},
        {"zero", 0, 5000},
        {"unlisted_number", 123, 5000},
        {"one_thousand", 1000, 1000},
        {"ten_thousand", 10000, 10000},
        {"twenty_five_thousand", 25000, 25000},
        {"hundred_thousand", 100000, 100000},
        {"no_limit", -1, -1},
        {"other_negative", -2, 5000},
        {"text_number", QStringLiteral("25000"), 25000},
        {"fraction", 1000.5, 5000},
        {"text", QStringLiteral("many"), 5000},
    };
    for (const auto &c : cases) {
        // The key is removed instead of storing an invalid variant, so the row tests a key that is
        // really not there.
        if (c.stored.isValid())
            Prefs::setValue(PrefKey::retentionLimit, c.stored);
        else
            Defaults::shared().remove(PrefKey::retentionLimit);
        EXPECT_EQ(Prefs::retentionLimit(), c.expected) << c.name;
    }
}

TEST_F(PrefsTest, booleansFollowTheirDefaultsWhenAbsentOrNotBooleans)
{
    EXPECT_TRUE(Prefs::velvixEnabled());
    EXPECT_FALSE(Prefs::mcpEnabled());
    EXPECT_FALSE(Prefs::islandOpensOnHover()) << "no notch to hover over: off until turned on";
    Prefs::setValue(PrefKey::islandOpensOnHover, true);
    EXPECT_TRUE(Prefs::islandOpensOnHover());

    // Each text means the opposite of its key's default: a reader that understood the words would
    // give false for "no" here and true for "yes" below.
    Prefs::setValue(PrefKey::saveScreenshots, QStringLiteral("no"));
    EXPECT_TRUE(Prefs::saveScreenshots()) << "text in a default-true boolean reads as true";
    Prefs::setValue(PrefKey::saveScreenshots, false);
    EXPECT_FALSE(Prefs::saveScreenshots());

    Prefs::setValue(PrefKey::mcpEnabled, QStringLiteral("yes"));
    EXPECT_FALSE(Prefs::mcpEnabled()) << "text in a default-false boolean reads as false";
    Prefs::setValue(PrefKey::mcpEnabled, true);
    EXPECT_TRUE(Prefs::mcpEnabled());
}

TEST_F(PrefsTest, quickPasteModifiersFallBackToControlCommand)
{
    EXPECT_EQ(Prefs::quickPasteModifiers(), QuickPasteModifiers::controlCommand);
    Prefs::setValue(PrefKey::quickPasteModifiers, QStringLiteral("optionCommand"));
    EXPECT_EQ(Prefs::quickPasteModifiers(), QuickPasteModifiers::optionCommand);
    // Written after optionCommand on purpose: an unknown name must lead back to the default, not
    // to the last valid choice.
    Prefs::setValue(PrefKey::quickPasteModifiers, QStringLiteral("shiftCommand"));
    EXPECT_EQ(Prefs::quickPasteModifiers(), QuickPasteModifiers::controlCommand);
}

TEST_F(PrefsTest, ignoredAppsDefaultUntilWrittenThenSorted)
{
    const QStringList defaults = Prefs::defaultIgnoredApps();
    EXPECT_EQ(Prefs::ignoredApps(), defaults);
    // Guards against: ids no Linux window resolves to standing in for the real ones. Each row
    // is what a password manager's window resolves to: its GTK application id, its desktop
    // entry, or its window class.
    for (const char *resolved : {"org.keepassxc.KeePassXC", "KeePassXC", "Bitwarden", "com.bitwarden.desktop",
                                 "1Password", "org.gnome.seahorse.Application", "Seahorse", "org.gnome.World.Secrets",
                                 "kwalletmanager5", "QtPass", "KeePass2", "com.github.paolostivanin.OTPClient",
                                 "Proton Pass"})
        EXPECT_TRUE(Prefs::isIgnoredApp(defaults, QString::fromLatin1(resolved))) << resolved;
    for (const QString &id : defaults)
        EXPECT_FALSE(id.startsWith(u"com.apple.") || id.contains(u"osx") || id.contains(u".mac")) << qPrintable(id);

    // The input is out of order to show the sorting. The written list also replaces the defaults
    // instead of adding to them.
    Prefs::setIgnoredApps({QStringLiteral("org.zed.App"), QStringLiteral("bitwarden"), QStringLiteral("com.b")});
    EXPECT_EQ(Prefs::ignoredApps(), (QStringList{u"bitwarden"_qs, u"com.b"_qs, u"org.zed.App"_qs}));

    // One wrong item voids the whole list; "a" is not kept on its own.
    Prefs::setValue(PrefKey::ignoredApps, QVariantList{QStringLiteral("a"), 3});
    EXPECT_EQ(Prefs::ignoredApps(), defaults) << "a list holding a non-text item reads as the default";

    Prefs::resetIgnoredApps();
    EXPECT_EQ(Prefs::ignoredApps(), defaults);
}

TEST_F(PrefsTest, noteMCPClientKeepsTheLastThirtyAndIgnoresKnownNames)
{
    // Thirty names fill the list to its limit. Noting a known one changes nothing, not even its
    // place: client5 stays fifth.
    Prefs::setValue(PrefKey::mcpClients, names(1, 30));
    Prefs::noteMCPClient(QStringLiteral("client5"));
    EXPECT_EQ(Prefs::mcpClients(), names(1, 30));

    // The thirty-first name pushes out the oldest, at the front: client1 goes, client2 to client30
    // move up and newcomer comes last, so the length stays 30.
    Prefs::noteMCPClient(QStringLiteral("newcomer"));
    QStringList expected = names(2, 30);
    expected << QStringLiteral("newcomer");
    EXPECT_EQ(Prefs::mcpClients(), expected);
}

TEST_F(PrefsTest, allowAndToggleClients)
{
    Prefs::setValue(PrefKey::mcpClients, QStringList{QStringLiteral("zeta")});
    // The two lists are ordered differently. The allowed names are sorted, while the known clients
    // keep their order of arrival: zeta was there already and stays first, then claude-code and
    // alpha follow as given.
    Prefs::allowMCPClients({QStringLiteral("claude-code"), QStringLiteral("zeta"), QStringLiteral("alpha")});
    EXPECT_EQ(Prefs::mcpAllowedClients(), (QStringList{u"alpha"_qs, u"claude-code"_qs, u"zeta"_qs}));
    EXPECT_EQ(Prefs::mcpClients(), (QStringList{u"zeta"_qs, u"claude-code"_qs, u"alpha"_qs}));

    // A toggle removes an allowed name and adds one that is not allowed. The added name takes its
    // sorted place, so beta lands between alpha and claude-code.
    Prefs::toggleMCPClient(QStringLiteral("zeta"));
    EXPECT_EQ(Prefs::mcpAllowedClients(), (QStringList{u"alpha"_qs, u"claude-code"_qs}));
    Prefs::toggleMCPClient(QStringLiteral("beta"));
    EXPECT_EQ(Prefs::mcpAllowedClients(), (QStringList{u"alpha"_qs, u"beta"_qs, u"claude-code"_qs}));
}

TEST_F(PrefsTest, shortcutNoneRemovesTheKey)
{
    Prefs::setShortcut(PrefKey::shortcutIsland, QStringLiteral("4352:9"));
    EXPECT_EQ(Prefs::shortcut(PrefKey::shortcutIsland), u"4352:9"_qs);
    Prefs::setShortcut(PrefKey::shortcutIsland, std::nullopt);
    EXPECT_EQ(Prefs::shortcut(PrefKey::shortcutIsland), std::nullopt);
    // Asks the store itself, because a nullopt from shortcut() does not prove that the key is gone
    // rather than stored with a value that reads as none.
    EXPECT_FALSE(Defaults::shared().value(PrefKey::shortcutIsland).isValid());
}

// Guards against: values losing their JSON types on the way to disk, which would turn a
// boolean into text that then reads as its default.
TEST_F(PrefsTest, fileIsOneFlatJsonObjectWithTypedValues)
{
    Prefs::setValue(PrefKey::mcpEnabled, true);
    Prefs::setValue(PrefKey::retentionLimit, 10000);
    Prefs::setShortcut(PrefKey::shortcutIsland, QStringLiteral("4352:9"));
    Prefs::setPasteQueue({QStringLiteral("A"), QStringLiteral("B")});

    // The file is opened right after the setters with no sync between them, so each setter must
    // have put its value on disk before it returned.
    QFile file(Defaults::shared().filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(object.value(u"mcpEnabled"), QJsonValue(true));
    EXPECT_EQ(object.value(u"retentionLimit"), QJsonValue(10000));
    // The dot belongs to the name of a single key; there is no nested "shortcut" object.
    EXPECT_EQ(object.value(u"shortcut.island"), QJsonValue(u"4352:9"_qs));
    EXPECT_EQ(object.value(u"pasteQueue").toArray().toVariantList(), (QVariantList{u"A"_qs, u"B"_qs}));
}

// Guards against: the MCP server acting on stale settings the app changed (and back).
TEST_F(PrefsTest, valueWrittenByOneProcessIsReadByAnotherAfterSync)
{
    Prefs::setValue(PrefKey::mcpEnabled, true);
    // The helper starts after the write and shares no memory with this process, so it can learn
    // the value only through the file.
    EXPECT_EQ(helper({QStringLiteral("prefs-get"), PrefKey::mcpEnabled}), u"true");

    helper({QStringLiteral("prefs-set"), PrefKey::retentionLimit, QStringLiteral("25000")});
    helper({QStringLiteral("prefs-set"), PrefKey::mcpAllowedClients, QStringLiteral(R"(["claude-code"])")});
    // Takes in what the helper wrote; without it the reads below could answer from values loaded
    // earlier.
    Prefs::sync();
    EXPECT_EQ(Prefs::retentionLimit(), 25000);
    EXPECT_EQ(Prefs::mcpAllowedClients(), QStringList{u"claude-code"_qs});
    EXPECT_TRUE(Prefs::mcpEnabled()) << "the other process's write must keep this process's key";
}

// A file another program left broken must not crash or be taken for values.
TEST_F(PrefsTest, brokenFileReadsAsDefaults)
{
    QTemporaryDir folder;
    const QString path = folder.path() + u"/Snipwell.json";
    {
        // The block closes the file, which flushes the text to disk before Defaults opens it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The text breaks off after a complete pair, so a lenient reader could still pick out
        // mcpEnabled. The key must count as not set.
        file.write("{ \"mcpEnabled\": true, ");
    }
    Defaults broken(path);
    EXPECT_FALSE(broken.value(PrefKey::mcpEnabled).isValid());
}

// Guards against: a typo in the file costing the user every setting, because the next
// write of either process (an AI tool's initialize, say) replaced it with one key.
TEST_F(PrefsTest, brokenFileIsKeptAsideBeforeEitherProcessWritesOverIt)
{
    QTemporaryDir folder;
    const QString path = folder.path() + u"/Snipwell.json";
    // Only the comma before the closing brace breaks the JSON. The two settings in front of it are
    // what the user would lose.
    const QByteArray typo = R"({"mcpAllowedClients": ["claude-code"], "shortcut.island": "4352:9",})";
    const auto writeTypo = [&] {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(typo);
    };
    const auto brokenCopies = [&] {
        return QDir(folder.path()).entryList({u"Snipwell.json.broken-*"_qs}, QDir::Files);
    };

    // Cleared so that the count of log messages below covers only this test.
    clearLog();
    writeTypo();
    // Built after the typo is in place, so this store has never held good values that it could
    // merge into the next write.
    Defaults defaults(path);
    defaults.setValue(PrefKey::mcpClients, QStringList{u"tester"_qs});
    QStringList kept = brokenCopies();
    ASSERT_EQ(kept.size(), 1) << qPrintable(QDir(folder.path()).entryList().join(u' '));
    EXPECT_TRUE(QRegularExpression(u"^Snipwell\\.json\\.broken-\\d{8}T\\d{6}Z$"_qs).match(kept.first()).hasMatch())
        << qPrintable(kept.first());
    QFile copy(folder.path() + u'/' + kept.first());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // Compared byte for byte: the copy is the user's only way back to the settings, so it must not
    // be reformatted.
    EXPECT_EQ(copy.readAll(), typo);
    QFile rewritten(path);
    ASSERT_TRUE(rewritten.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(rewritten.readAll()).object().value(u"mcpClients"_qs).toArray().size(), 1);
    EXPECT_EQ(logMessages().filter(u"Snipwell.json.broken-"_qs).size(), 1) << qPrintable(logMessages().join(u'\n'));

    // The other process (here the shared file of this test's home) does the same.
    const QString shared = Defaults::shared().filePath();
    // QFile does not create missing folders, so the folder has to exist before the broken file is
    // placed in it.
    QDir().mkpath(QFileInfo(shared).absolutePath());
    {
        QFile file(shared);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(typo);
    }
    helper({QStringLiteral("prefs-set"), PrefKey::mcpClients, QStringLiteral(R"(["other"])")});
    // Counts the copies in the whole shared folder, so another test that left one there would
    // break this check.
    EXPECT_EQ(QDir(QFileInfo(shared).absolutePath()).entryList({u"Snipwell.json.broken-*"_qs}, QDir::Files).size(), 1);

    // A valid file, or none, is simply written.
    defaults.setValue(PrefKey::mcpEnabled, true);
    // The count stays at one because the first write left valid JSON behind, and this write has
    // nothing to set aside.
    EXPECT_EQ(brokenCopies().size(), 1);
}

namespace {

// Another program replaces the file at once, as editors and QSaveFile do.
void replaceFile(const QString &path, const QJsonObject &object)
{
    // QSaveFile writes a temporary file and renames it over the path on commit. Readers see the
    // old or the new contents, never half, and afterwards the path names a different file, which a
    // watch on the old one would miss.
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(object).toJson());
    ASSERT_TRUE(file.commit());
}

} // namespace

// Guards against: the tray app never seeing what the MCP server or the user wrote.
TEST_F(PrefsTest, watcherRereadsWritesOfOtherProcessesAndReportsTheKeys)
{
    QTemporaryDir folder;
    const QString path = folder.path() + u"/config/Snipwell.json";
    Defaults defaults(path);
    // This first write creates both the config folder and the file, so they exist before the
    // watcher is built.
    defaults.setValue(PrefKey::mcpEnabled, false);
    PrefsWatcher watcher(defaults);
    QSignalSpy spy(&watcher, &PrefsWatcher::changed);

    defaults.setValue(PrefKey::retentionLimit, 1000);
    QCoreApplication::processEvents();
    // wait() returns false only when the time runs out, so the test spends the full half second
    // here to show that no signal comes.
    EXPECT_FALSE(spy.wait(500)) << "this process's own write is no change from outside";

    // retentionLimit repeats the stored value, so only mcpEnabled may be reported although the
    // whole file was replaced.
    replaceFile(path, {{u"mcpEnabled"_qs, true}, {u"retentionLimit"_qs, 1000}});
    ASSERT_TRUE(spy.wait(5000));
    // takeFirst also empties the spy, so the next wait is judged by its own signal.
    EXPECT_EQ(spy.takeFirst().first().toStringList(), QStringList{PrefKey::mcpEnabled});
    EXPECT_EQ(defaults.value(PrefKey::mcpEnabled), QVariant(true)) << "read without an explicit sync";

    // The watch survives the replacement: a second one is seen too, also a key removed.
    replaceFile(path, {{u"mcpEnabled"_qs, true}, {u"shortcut.island"_qs, u"4352:9"_qs}});
    ASSERT_TRUE(spy.wait(5000));
    // mcpEnabled is the same as before and stays out. retentionLimit is reported because it is
    // gone, shortcut.island because it is new.
    EXPECT_EQ(spy.takeFirst().first().toStringList(), (QStringList{PrefKey::retentionLimit, PrefKey::shortcutIsland}));

    // An edit in place, as some editors save.
    {
        // Truncating and writing are separate steps on the same file, so the watcher may wake
        // while it is empty or incomplete. That state must not be reported as keys removed.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(R"({"mcpEnabled": false, "shortcut.island": "4352:9"})");
    }
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(spy.takeFirst().first().toStringList(), QStringList{PrefKey::mcpEnabled});
    EXPECT_FALSE(spy.wait(500)) << "one edit, one signal";
}

// Guards against: a read-modify-write of this process dropping what the other one added.
TEST_F(PrefsTest, readModifyWritesStartFromTheFile)
{
    Prefs::setMcpAllowedClients({u"first"_qs});
    // The helper adds "second" with no sync here afterwards. A toggle that started from memory
    // would write only "first" and "third" and drop it.
    helper({QStringLiteral("prefs-set"), PrefKey::mcpAllowedClients, QStringLiteral(R"(["first","second"])")});
    helper({QStringLiteral("prefs-set"), PrefKey::mcpClients, QStringLiteral(R"(["second"])")});
    Prefs::toggleMCPClient(u"third"_qs);
    Prefs::noteMCPClient(u"third"_qs);
    EXPECT_EQ(helper({QStringLiteral("prefs-get"), PrefKey::mcpAllowedClients}), uR"(["first","second","third"])"_qs);
    EXPECT_EQ(helper({QStringLiteral("prefs-get"), PrefKey::mcpClients}), uR"(["second","third"])"_qs);

    // The helper's list replaces the earlier one, so first, second and third must not come back
    // from memory. Only "fourth" is left for "fifth" to join, in sorted order.
    helper({QStringLiteral("prefs-set"), PrefKey::mcpAllowedClients, QStringLiteral(R"(["fourth"])")});
    Prefs::allowMCPClients({u"fifth"_qs});
    EXPECT_EQ(helper({QStringLiteral("prefs-get"), PrefKey::mcpAllowedClients}), uR"(["fifth","fourth"])"_qs);
}

namespace {

// Opening a FIFO for reading normally blocks until a writer opens it, and no test here does. That
// makes it a direct check that the path is examined before it is opened.
bool makeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

// Reads the disk directly, past any Defaults. A file that cannot be opened or parsed gives an
// empty object, so a comparison with expected keys fails cleanly. The path must be a regular file,
// as a FIFO would block here.
QJsonObject fileObject(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

} // namespace

// Guards against: a FIFO at the preferences path hanging the app at start (or the main thread
// for good when swapped in while running), a link to /dev/zero read without end, a huge file
// read whole. None of them is read or written through: the next write keeps it aside.
TEST_F(PrefsTest, specialFilesInPlaceOfThePreferencesAreNotReadAndKeptAside)
{
    QTemporaryDir folder;
    // The link's target is a valid file with a real setting: following the link would show up as
    // mcpEnabled being read, or as this file changing on the write.
    const QString elsewhere = folder.path() + u"/elsewhere.json";
    {
        QFile file(elsewhere);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"mcpEnabled": true})");
    }
    const struct {
        const char *name;
        // Reports whether the object was really made, so the test stops instead of passing on a
        // path with nothing there.
        std::function<bool(const QString &)> make;
    } cases[] = {
        {"fifo", makeFifo},
        {"link_to_dev_zero", [](const QString &path) { return QFile::link(u"/dev/zero"_qs, path); }},
        {"link_to_a_file_elsewhere", [&](const QString &path) { return QFile::link(elsewhere, path); }},
        {"file_over_one_mebibyte",
         [](const QString &path) {
             QFile file(path);
             // The padding alone is maxFileBytes long, so the text around it takes the file over
             // the limit. It is still valid JSON, which leaves its size as the only reason not to
             // read it.
             const QByteArray big = R"({"mcpEnabled": true, "pad": ")" + QByteArray(Defaults::maxFileBytes, 'x') + "\"}";
             return file.open(QIODevice::WriteOnly) && file.write(big) == big.size();
         }},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        clearLog();
        // Each row has its own folder, so the copies counted below belong to that row alone.
        const QString path = folder.path() + u'/' + QString::fromLatin1(row.name) + u"/Snipwell.json";
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        ASSERT_TRUE(row.make(path));

        Defaults defaults(path);
        EXPECT_FALSE(defaults.value(PrefKey::mcpEnabled).isValid()) << "not read";
        // An explicit reread must keep to the same rule as the first read.
        defaults.sync();
        EXPECT_TRUE(defaults.values().isEmpty());

        ASSERT_TRUE(defaults.setValue(PrefKey::retentionLimit, 1000));
        QFileInfo written(path);
        // isFile() is also true for a link to a file, hence the separate check that the path
        // itself is no link.
        EXPECT_TRUE(written.isFile() && !written.isSymLink());
        EXPECT_EQ(fileObject(path), (QJsonObject{{PrefKey::retentionLimit, 1000}}));
        // QDir::System is needed because QDir::Files alone does not list a FIFO or a link to a
        // device.
        const QStringList aside = QDir(QFileInfo(path).absolutePath()).entryList({u"Snipwell.json.broken-*"_qs}, QDir::System | QDir::Files);
        EXPECT_EQ(aside.size(), 1) << qPrintable(QDir(QFileInfo(path).absolutePath()).entryList().join(u' '));
        EXPECT_EQ(logMessages().filter(u"kept as "_qs).size(), 1) << qPrintable(logMessages().join(u'\n'));
    }
    EXPECT_EQ(fileObject(elsewhere), (QJsonObject{{u"mcpEnabled"_qs, true}})) << "a link's target is never written";
}

// Guards against: a write after an outside program began rewriting the file in place (the
// read saw half of it) leaving only the key written and every other setting lost.
TEST_F(PrefsTest, writeAfterAnIncompleteReadKeepsTheKeysLastReadWhole)
{
    QTemporaryDir folder;
    const QString path = folder.path() + u"/Snipwell.json";
    replaceFile(path, {{u"mcpEnabled"_qs, true}, {u"shortcut.island"_qs, u"4352:9"_qs}, {u"retentionLimit"_qs, 1000}});
    Defaults defaults(path);
    // Confirms that the store has read the whole file before it is damaged; the rest of the test
    // depends on those values.
    ASSERT_EQ(defaults.value(PrefKey::retentionLimit), QVariant(1000));

    // Ends inside a string and has no retentionLimit, so saving only the readable part would lose
    // that setting.
    const QByteArray halfWritten = R"({"mcpEnabled": true, "shortcut.island": "4352:9", "languageModelName": "lla)";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(halfWritten);
    }
    defaults.sync();
    EXPECT_EQ(defaults.value(PrefKey::retentionLimit), QVariant(1000)) << "values stay as last read whole";

    ASSERT_TRUE(defaults.setValue(PrefKey::clearOnQuit, true));
    // The new key joins the three from the last whole read. languageModelName was only in the
    // cut-off text and must not appear.
    EXPECT_EQ(fileObject(path), (QJsonObject{{u"clearOnQuit"_qs, true},
                                             {u"mcpEnabled"_qs, true},
                                             {u"retentionLimit"_qs, 1000},
                                             {u"shortcut.island"_qs, u"4352:9"_qs}}));
    const QStringList aside = QDir(folder.path()).entryList({u"Snipwell.json.broken-*"_qs}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(folder.path() + u'/' + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), halfWritten) << "the file not read whole is kept as it was";
}

// Guards against: the watcher blocking the main thread for good in open() when a FIFO is
// swapped in for the file while the app runs.
TEST_F(PrefsTest, watcherKeepsTheEventLoopRunningWhenAFifoReplacesTheFile)
{
    QTemporaryDir folder;
    const QString path = folder.path() + u"/Snipwell.json";
    Defaults defaults(path);
    ASSERT_TRUE(defaults.setValue(PrefKey::mcpEnabled, true));
    PrefsWatcher watcher(defaults);

    // mkfifo fails when the path exists, so the file goes first. No event loop runs between the
    // two steps, so the watcher cannot react until the FIFO is in place.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(makeFifo(path));
    // The timer shares its thread with the watcher, so it ticks only while nothing blocks. Twenty
    // ticks of 50 ms take about one second, far below the limit of ten.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(50);
    EXPECT_TRUE(waitUntil([&] { return ticks >= 20; }, 10000)) << "the event loop went on";
    EXPECT_EQ(defaults.value(PrefKey::mcpEnabled), QVariant(true));
}
