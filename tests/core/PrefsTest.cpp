#include "core/Defaults.h"
#include "core/Prefs.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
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
