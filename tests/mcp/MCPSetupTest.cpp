#include "mcp/MCPSetup.h"

#include "TestEnvironment.h"
#include "core/Defaults.h"
#include "core/Prefs.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A home folder of its own, with the executable "installed" under ~/.local/bin.
class MCPSetupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const QString &key : {PrefKey::mcpEnabled, PrefKey::mcpAllowedClients, PrefKey::mcpClients})
            Defaults::shared().remove(key);
        QDir().mkpath(home() + u"/.local/bin");
    }

    QString home() const { return m_home.path(); }
    QString executable() const { return home() + u"/.local/bin/snipwell"; }
    QString settingsPath() const { return home() + u"/.config/Claude/claude_desktop_config.json"; }

    // A stand-in for Claude Code's command line that logs its calls and answers per mode.
    void installClaude(const QByteArray &mode)
    {
        writeFile(home() + u"/claude-mode", mode);
        const QString script = home() + u"/.local/bin/claude";
        writeFile(script, R"SH(#!/bin/sh
echo "$@" >> "$HOME/claude-calls.txt"
if [ "$1 $2" = "mcp remove" ]; then echo "Removed"; exit 0; fi
adds=$(grep -c '^mcp add' "$HOME/claude-calls.txt")
case "$(cat "$HOME/claude-mode")" in
  exists-then-ok) if [ "$adds" = 1 ]; then echo "MCP server snipwell Already Exists in user config"; exit 1; fi
                  echo "Added"; exit 0 ;;
  fails-twice) echo "MCP server snipwell already exists (attempt $adds)"; exit 1 ;;
  other-error) echo "permission denied"; exit 3 ;;
esac
)SH");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QStringList claudeCalls() const { return QString::fromUtf8(readFile(home() + u"/claude-calls.txt")).split(u'\n', Qt::SkipEmptyParts); }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_home;
    EnvironmentGuard m_homeGuard{"HOME", m_home.path().toUtf8()};
    EnvironmentGuard m_configGuard{"XDG_CONFIG_HOME", (m_home.path() + u"/.config").toUtf8()};
};

} // namespace

TEST_F(MCPSetupTest, onlyAnInstalledCopyIsRegistered)
{
    const QString downloaded = home() + u"/Downloads/snipwell";
    for (const MCPSetup::Outcome &outcome : {MCPSetup::addToClaudeCode(downloaded), MCPSetup::addToClaudeDesktop(downloaded)}) {
        EXPECT_FALSE(outcome.ok);
        EXPECT_TRUE(outcome.message.startsWith(u"Install Snipwell first")) << qPrintable(outcome.message);
        EXPECT_TRUE(outcome.message.endsWith(u":\n" + downloaded));
    }
    EXPECT_FALSE(QFile::exists(settingsPath()));
    EXPECT_EQ(MCPSetup::installedCheck(executable()), std::nullopt);
    EXPECT_EQ(MCPSetup::installedCheck(u"/usr/bin/snipwell"_qs), std::nullopt);
    EXPECT_EQ(MCPSetup::installedCheck(u"/opt/snipwell/bin/snipwell"_qs), std::nullopt);
}

TEST_F(MCPSetupTest, withoutClaudeCodeTheMessageGivesTheCommand)
{
    const MCPSetup::Outcome outcome = MCPSetup::addToClaudeCode(executable());
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, u"Claude Code was not found. Install it, or run this in a terminal:\n\nclaude mcp add "
                               u"--scope user snipwell -- \"" + executable() + u"\" --mcp");
}

TEST_F(MCPSetupTest, alreadyRegisteredIsRemovedAndAddedAgain)
{
    installClaude("exists-then-ok");
    const MCPSetup::Outcome outcome = MCPSetup::addToClaudeCode(executable());
    EXPECT_TRUE(outcome.ok) << qPrintable(outcome.message);
    const QString add = u"mcp add --scope user snipwell -- " + executable() + u" --mcp";
    EXPECT_EQ(claudeCalls(), (QStringList{add, u"mcp remove --scope user snipwell"_qs, add}));
    EXPECT_TRUE(outcome.message.startsWith(u"Snipwell is added to Claude Code for all your projects."));
    EXPECT_TRUE(outcome.message.endsWith(u"This also turns on \"Allow AI tools to use Snipwell\" (Settings > AI Tools)."));
    EXPECT_TRUE(Prefs::mcpEnabled());
    EXPECT_EQ(Prefs::mcpAllowedClients(), QStringList{u"claude-code"_qs});
    EXPECT_EQ(Prefs::mcpClients(), QStringList{u"claude-code"_qs});
}

TEST_F(MCPSetupTest, failingAddsShowWhatClaudeCodeSaid)
{
    installClaude("fails-twice");
    MCPSetup::Outcome outcome = MCPSetup::addToClaudeCode(executable());
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, u"Claude Code said:\n\nMCP server snipwell already exists (attempt 2)\n");
    EXPECT_EQ(claudeCalls().size(), 3);
    EXPECT_FALSE(Prefs::mcpEnabled());

    QFile::remove(home() + u"/claude-calls.txt");
    installClaude("other-error");
    outcome = MCPSetup::addToClaudeCode(executable());
    EXPECT_EQ(outcome.message, u"Claude Code said:\n\npermission denied\n");
    EXPECT_EQ(claudeCalls().size(), 1) << "only an \"already exists\" answer leads to remove and add";
}

TEST_F(MCPSetupTest, missingDesktopSettingsAreCreated)
{
    const MCPSetup::Outcome outcome = MCPSetup::addToClaudeDesktop(executable());
    EXPECT_TRUE(outcome.ok) << qPrintable(outcome.message);
    EXPECT_EQ(outcome.message, u"Snipwell is added to Claude Desktop. Quit and reopen Claude Desktop to start using "
                               u"it.\n\nThis also turns on \"Allow AI tools to use Snipwell\" (Settings > AI Tools).");
    const QJsonObject written = QJsonDocument::fromJson(readFile(settingsPath())).object();
    EXPECT_EQ(written, QJsonObject({{u"mcpServers"_qs,
                                     QJsonObject{{u"snipwell"_qs, QJsonObject{{u"command"_qs, executable()},
                                                                               {u"args"_qs, QJsonArray{u"--mcp"_qs}}}}}}}));
    EXPECT_FALSE(QFile::exists(settingsPath() + u".snipwell-backup"));
    EXPECT_EQ(Prefs::mcpAllowedClients(), QStringList{u"claude-ai"_qs});
}

TEST_F(MCPSetupTest, existingDesktopSettingsKeepEverythingElse)
{
    const QByteArray original = R"({"zeta": 1, "mcpServers": {"other": {"command": "/bin/other"},
        "snipwell": {"command": "/old/path"}}, "alpha": {"x": [1, 2]}})";
    writeFile(settingsPath(), original);
    ASSERT_TRUE(MCPSetup::addToClaudeDesktop(executable()).ok);

    const QByteArray text = readFile(settingsPath());
    const QJsonObject written = QJsonDocument::fromJson(text).object();
    EXPECT_EQ(written.value(u"zeta"_qs), 1);
    EXPECT_EQ(written.value(u"alpha"_qs), QJsonObject({{u"x"_qs, QJsonArray{1, 2}}}));
    EXPECT_EQ(written[u"mcpServers"_qs][u"other"_qs], QJsonObject({{u"command"_qs, u"/bin/other"_qs}}));
    EXPECT_EQ(written[u"mcpServers"_qs][u"snipwell"_qs][u"command"_qs], executable());
    EXPECT_LT(text.indexOf("\"alpha\""), text.indexOf("\"mcpServers\""));
    EXPECT_LT(text.indexOf("\"mcpServers\""), text.indexOf("\"zeta\""));
    EXPECT_EQ(readFile(settingsPath() + u".snipwell-backup"), original);
}

TEST_F(MCPSetupTest, unexpectedDesktopSettingsAreLeftAlone)
{
    const QByteArray serversAsList = R"({"mcpServers": ["snipwell"]})";
    writeFile(settingsPath(), serversAsList);
    MCPSetup::Outcome outcome = MCPSetup::addToClaudeDesktop(executable());
    EXPECT_EQ(outcome.message, u"Claude Desktop's settings file has an unexpected mcpServers entry, so it was left "
                               u"alone:\n" + settingsPath());
    EXPECT_EQ(readFile(settingsPath()), serversAsList);
    EXPECT_EQ(readFile(settingsPath() + u".snipwell-backup"), serversAsList);

    QFile::remove(settingsPath() + u".snipwell-backup");
    writeFile(settingsPath(), "[1, 2]");
    outcome = MCPSetup::addToClaudeDesktop(executable());
    EXPECT_EQ(outcome.message, u"Claude Desktop's settings file is not plain JSON, so it was left alone:\n" + settingsPath());
    EXPECT_EQ(readFile(settingsPath()), "[1, 2]");
    EXPECT_FALSE(QFile::exists(settingsPath() + u".snipwell-backup"));
    EXPECT_FALSE(Prefs::mcpEnabled());
}
