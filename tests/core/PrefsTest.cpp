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

#include <gtest/gtest.h>

namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const QString &key : {PrefKey::retentionLimit, PrefKey::saveScreenshots, PrefKey::mcpEnabled,
                                   PrefKey::velvixEnabled, PrefKey::quickPasteModifiers, PrefKey::ignoredApps,
                                   PrefKey::mcpClients, PrefKey::mcpAllowedClients, PrefKey::shortcutIsland,
                                   PrefKey::pasteQueue, PrefKey::clearOnQuit})
            Defaults::shared().remove(key);
    }

    // Runs the helper process; returns its standard output, trimmed.
    static QString helper(const QStringList &arguments)
    {
        QProcess process;
        process.start(QStringLiteral(SNIPWELL_TEST_HELPER), arguments);
        EXPECT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    static QStringList names(int from, int to)
    {
        QStringList list;
        for (int i = from; i <= to; ++i)
            list << u"client" + QString::number(i);
        return list;
    }
};

} // namespace

TEST_F(PrefsTest, retentionLimitReadsOnlyTheFourChoices)
{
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
        {"text_number", QStringLiteral("25000"), 25000},
        {"fraction", 1000.5, 5000},
        {"text", QStringLiteral("many"), 5000},
    };
    for (const auto &c : cases) {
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
    Prefs::setValue(PrefKey::quickPasteModifiers, QStringLiteral("shiftCommand"));
    EXPECT_EQ(Prefs::quickPasteModifiers(), QuickPasteModifiers::controlCommand);
}

TEST_F(PrefsTest, ignoredAppsDefaultUntilWrittenThenSorted)
{
    const QStringList defaults = Prefs::defaultIgnoredApps();
    EXPECT_EQ(defaults.mid(0, 15).size(), 15);
    EXPECT_EQ(defaults.first(), u"com.apple.keychainaccess");
    EXPECT_EQ(defaults[14], u"com.proton.pass.electron");
    EXPECT_TRUE(defaults.contains(u"org.keepassxc.KeePassXC"));
    EXPECT_EQ(Prefs::ignoredApps(), defaults);

    Prefs::setIgnoredApps({QStringLiteral("org.zed.App"), QStringLiteral("bitwarden"), QStringLiteral("com.b")});
    EXPECT_EQ(Prefs::ignoredApps(), (QStringList{u"bitwarden"_qs, u"com.b"_qs, u"org.zed.App"_qs}));

    Prefs::setValue(PrefKey::ignoredApps, QVariantList{QStringLiteral("a"), 3});
    EXPECT_EQ(Prefs::ignoredApps(), defaults) << "a list holding a non-text item reads as the default";

    Prefs::resetIgnoredApps();
    EXPECT_EQ(Prefs::ignoredApps(), defaults);
}

TEST_F(PrefsTest, noteMCPClientKeepsTheLastThirtyAndIgnoresKnownNames)
{
    Prefs::setValue(PrefKey::mcpClients, names(1, 30));
    Prefs::noteMCPClient(QStringLiteral("client5"));
    EXPECT_EQ(Prefs::mcpClients(), names(1, 30));

    Prefs::noteMCPClient(QStringLiteral("newcomer"));
    QStringList expected = names(2, 30);
    expected << QStringLiteral("newcomer");
    EXPECT_EQ(Prefs::mcpClients(), expected);
}

TEST_F(PrefsTest, allowAndToggleClients)
{
    Prefs::setValue(PrefKey::mcpClients, QStringList{QStringLiteral("zeta")});
    Prefs::allowMCPClients({QStringLiteral("claude-code"), QStringLiteral("zeta"), QStringLiteral("alpha")});
    EXPECT_EQ(Prefs::mcpAllowedClients(), (QStringList{u"alpha"_qs, u"claude-code"_qs, u"zeta"_qs}));
    EXPECT_EQ(Prefs::mcpClients(), (QStringList{u"zeta"_qs, u"claude-code"_qs, u"alpha"_qs}));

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

    QFile file(Defaults::shared().filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    EXPECT_EQ(object.value(u"mcpEnabled"), QJsonValue(true));
    EXPECT_EQ(object.value(u"retentionLimit"), QJsonValue(10000));
    EXPECT_EQ(object.value(u"shortcut.island"), QJsonValue(u"4352:9"_qs));
    EXPECT_EQ(object.value(u"pasteQueue").toArray().toVariantList(), (QVariantList{u"A"_qs, u"B"_qs}));
}

// Guards against: the MCP server acting on stale settings the app changed (and back).
TEST_F(PrefsTest, valueWrittenByOneProcessIsReadByAnotherAfterSync)
{
    Prefs::setValue(PrefKey::mcpEnabled, true);
    EXPECT_EQ(helper({QStringLiteral("prefs-get"), PrefKey::mcpEnabled}), u"true");

    helper({QStringLiteral("prefs-set"), PrefKey::retentionLimit, QStringLiteral("25000")});
    helper({QStringLiteral("prefs-set"), PrefKey::mcpAllowedClients, QStringLiteral(R"(["claude-code"])")});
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
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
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
    const QByteArray typo = R"({"mcpAllowedClients": ["claude-code"], "shortcut.island": "4352:9",})";
    const auto writeTypo = [&] {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(typo);
    };
    const auto brokenCopies = [&] {
        return QDir(folder.path()).entryList({u"Snipwell.json.broken-*"_qs}, QDir::Files);
    };

    clearLog();
    writeTypo();
    Defaults defaults(path);
    defaults.setValue(PrefKey::mcpClients, QStringList{u"tester"_qs});
    QStringList kept = brokenCopies();
    ASSERT_EQ(kept.size(), 1) << qPrintable(QDir(folder.path()).entryList().join(u' '));
    EXPECT_TRUE(QRegularExpression(u"^Snipwell\\.json\\.broken-\\d{8}T\\d{6}Z$"_qs).match(kept.first()).hasMatch())
        << qPrintable(kept.first());
    QFile copy(folder.path() + u'/' + kept.first());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), typo);
    QFile rewritten(path);
    ASSERT_TRUE(rewritten.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(rewritten.readAll()).object().value(u"mcpClients"_qs).toArray().size(), 1);
    EXPECT_EQ(logMessages().filter(u"Snipwell.json.broken-"_qs).size(), 1) << qPrintable(logMessages().join(u'\n'));

    // The other process (here the shared file of this test's home) does the same.
    const QString shared = Defaults::shared().filePath();
    QDir().mkpath(QFileInfo(shared).absolutePath());
    {
        QFile file(shared);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(typo);
    }
    helper({QStringLiteral("prefs-set"), PrefKey::mcpClients, QStringLiteral(R"(["other"])")});
    EXPECT_EQ(QDir(QFileInfo(shared).absolutePath()).entryList({u"Snipwell.json.broken-*"_qs}, QDir::Files).size(), 1);

    // A valid file, or none, is simply written.
    defaults.setValue(PrefKey::mcpEnabled, true);
    EXPECT_EQ(brokenCopies().size(), 1);
}

namespace {

// Another program replaces the file at once, as editors and QSaveFile do.
void replaceFile(const QString &path, const QJsonObject &object)
{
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
    defaults.setValue(PrefKey::mcpEnabled, false);
    PrefsWatcher watcher(defaults);
    QSignalSpy spy(&watcher, &PrefsWatcher::changed);

    defaults.setValue(PrefKey::retentionLimit, 1000);
    QCoreApplication::processEvents();
    EXPECT_FALSE(spy.wait(500)) << "this process's own write is no change from outside";

    replaceFile(path, {{u"mcpEnabled"_qs, true}, {u"retentionLimit"_qs, 1000}});
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(spy.takeFirst().first().toStringList(), QStringList{PrefKey::mcpEnabled});
    EXPECT_EQ(defaults.value(PrefKey::mcpEnabled), QVariant(true)) << "read without an explicit sync";

    // The watch survives the replacement: a second one is seen too, also a key removed.
    replaceFile(path, {{u"mcpEnabled"_qs, true}, {u"shortcut.island"_qs, u"4352:9"_qs}});
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_EQ(spy.takeFirst().first().toStringList(), (QStringList{PrefKey::retentionLimit, PrefKey::shortcutIsland}));

    // An edit in place, as some editors save.
    {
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
    helper({QStringLiteral("prefs-set"), PrefKey::mcpAllowedClients, QStringLiteral(R"(["first","second"])")});
    helper({QStringLiteral("prefs-set"), PrefKey::mcpClients, QStringLiteral(R"(["second"])")});
    Prefs::toggleMCPClient(u"third"_qs);
    Prefs::noteMCPClient(u"third"_qs);
    EXPECT_EQ(helper({QStringLiteral("prefs-get"), PrefKey::mcpAllowedClients}), uR"(["first","second","third"])"_qs);
    EXPECT_EQ(helper({QStringLiteral("prefs-get"), PrefKey::mcpClients}), uR"(["second","third"])"_qs);

    helper({QStringLiteral("prefs-set"), PrefKey::mcpAllowedClients, QStringLiteral(R"(["fourth"])")});
    Prefs::allowMCPClients({u"fifth"_qs});
    EXPECT_EQ(helper({QStringLiteral("prefs-get"), PrefKey::mcpAllowedClients}), uR"(["fifth","fourth"])"_qs);
}
