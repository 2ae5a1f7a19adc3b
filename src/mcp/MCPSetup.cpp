/*
 * Registers this executable as an MCP server with Claude Code or Claude Desktop and reports each
 * result as text for the user. Both routes begin with installedCheck and end with turnOnFor, so
 * the preferences change only after the tool's own settings were changed successfully. Claude Code
 * is changed by running its command line through run(); Claude Desktop by merging one entry into
 * its JSON settings.
 */
#include "MCPSetup.h"

#include "core/Paths.h"
#include "core/Prefs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>

namespace {

// A command line that has not ended after this long is stopped and counts as failed.
constexpr int runTimeoutMs = 120000;

// Both tools list the server under this key. Adding again replaces the entry of the same name, so
// a changed name would leave the old entry standing beside the new one.
const QString serverName = QStringLiteral("snipwell");
const QString turnedOnNote = QStringLiteral("\n\nThis also turns on \"Allow AI tools to use Snipwell\" (Settings > AI Tools).");

// Tries fixed places in order and takes the first hit, without consulting PATH. QFileInfo follows
// links, so a link to an executable file counts, while a directory or a dangling link does not.
std::optional<QString> claudeExecutable()
{
    const QString home = Paths::home();
    for (const QString &candidate : QStringList{home + u"/.local/bin/claude", u"/opt/homebrew/bin/claude"_qs,
                                     u"/usr/local/bin/claude"_qs, home + u"/.claude/local/claude"}) {
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return candidate;
    }
    return std::nullopt;
}

// The "--" ends the options meant for claude itself; what follows is the command to register, so
// "--mcp" goes to this executable.
QStringList addArguments(const QString &executable)
{
    return {u"mcp"_qs, u"add"_qs, u"--scope"_qs, u"user"_qs, serverName, u"--"_qs, executable, u"--mcp"_qs};
}

void turnOnFor(const QString &client)
{
    Prefs::setValue(PrefKey::mcpEnabled, true);
    Prefs::allowMCPClients({client});
}

MCPSetup::Outcome failure(const QString &message)
{
    return {false, message};
}

} // namespace

namespace MCPSetup {

QString currentExecutable()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
}

std::optional<QString> installedCheck(const QString &executable)
{
    // The roots end in a slash so that only whole folder names match: /usr/bin/snipwell passes,
    // /usrlocal/snipwell does not. The comparison is purely textual, so it expects a resolved path
    // such as currentExecutable() gives; an empty path is refused.
    for (const QString &root : QStringList{u"/usr/"_qs, u"/opt/"_qs, Paths::home() + u"/.local/"}) {
        if (executable.startsWith(root))
            return std::nullopt;
    }
    return u"Install Snipwell first (under /usr, /opt or ~/.local), then try again. The AI tool's settings will "
           u"point at this copy of Snipwell, so it has to stay where it is:\n" +
           executable;
}

RunResult run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // The rest of the environment is passed on unchanged; only PATH is replaced.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"PATH"_qs, Paths::home() + u"/.local/bin:/opt/homebrew/bin:/usr/local/bin:/usr/bin:/bin");
    process.setProcessEnvironment(environment);
    // Merging the channels puts error messages into the output too, where addToClaudeCode looks
    // for "already exists".
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted())
        return {-1, process.errorString()};
    if (!process.waitForFinished(runTimeoutMs)) {
        process.kill();
        // Waits for the killed process to end, so that its last output can be read and the
        // QProcess is not destroyed while it still runs.
        process.waitForFinished();
        return {-1, QString::fromUtf8(process.readAll()) + u"\n(stopped after two minutes without an answer)"};
    }
    // A crashed program has no meaningful exit code, so it gets -1, just like one that never
    // started.
    const int status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return {status, QString::fromUtf8(process.readAll())};
}

QString claudeDesktopSettingsPath()
{
    const QString path = Paths::configHome() + u"/Claude/claude_desktop_config.json";
    // The canonical path is empty when the file does not exist yet; the plain path is then used,
    // so a first setup can create it.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? path : resolved;
}

Outcome addToClaudeCode(const QString &executable)
{
    if (const std::optional<QString> refusal = installedCheck(executable))
        return failure(*refusal);
    const std::optional<QString> claude = claudeExecutable();
    if (!claude)
        return failure(u"Claude Code was not found. Install it, or run this in a terminal:\n\nclaude mcp add --scope "
                       u"user snipwell -- \"" +
                       executable + u"\" --mcp");

    RunResult added = run(*claude, addArguments(executable));
    // The existing entry may point to another path, so it is removed and added afresh. The result
    // of the removal is ignored because the second add shows whether it worked.
    if (added.status != 0 && added.output.toLower().contains(u"already exists")) {
        run(*claude, {u"mcp"_qs, u"remove"_qs, u"--scope"_qs, u"user"_qs, serverName});
        added = run(*claude, addArguments(executable));
    }
    if (added.status != 0)
        return failure(u"Claude Code said:\n\n" + added.output);

    turnOnFor(u"claude-code"_qs);
    return {true, u"Snipwell is added to Claude Code for all your projects. New Claude Code sessions can use it "
                  u"(type /mcp in a session to check)." +
                      turnedOnNote};
}

Outcome addToClaudeDesktop(const QString &executable)
{
    if (const std::optional<QString> refusal = installedCheck(executable))
        return failure(*refusal);

    const QString path = claudeDesktopSettingsPath();
    QJsonObject settings;
    // A missing file is no error: settings stays empty and a new file is written.
    if (QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return failure(u"Claude Desktop's settings file could not be read, so it was left alone:\n" + path);
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
        if (parseError.error != QJsonParseError::NoError || !document.isObject())
            return failure(u"Claude Desktop's settings file is not plain JSON, so it was left alone:\n" + path);
        const QString backup = path + u".snipwell-backup";
        // QFile::copy does not overwrite, so an earlier backup has to go first.
        QFile::remove(backup);
        if (!QFile::copy(path, backup))
            return failure(u"Could not make a backup of Claude Desktop's settings, so they were left alone."_qs);
        settings = document.object();
    }

    const QJsonValue existing = settings.value(u"mcpServers"_qs);
    // A JSON null counts as present and is refused too; only an absent key leads to a new, empty
    // object.
    if (!existing.isUndefined() && !existing.isObject())
        return failure(u"Claude Desktop's settings file has an unexpected mcpServers entry, so it was left alone:\n" +
                       path);
    QJsonObject servers = existing.toObject();
    // Replaces an entry of the same name and keeps the other servers, as the object was read from
    // the file.
    servers.insert(serverName, QJsonObject{{u"command"_qs, executable}, {u"args"_qs, QJsonArray{u"--mcp"_qs}}});
    settings.insert(u"mcpServers"_qs, servers);

    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    const QByteArray bytes = QJsonDocument(settings).toJson(QJsonDocument::Indented);
    // QSaveFile writes to a temporary file and commit() puts it in place, so a failure at any of
    // these steps leaves the old settings intact.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return failure(u"Could not update Claude Desktop's settings: " + file.errorString());

    turnOnFor(u"claude-ai"_qs);
    return {true, u"Snipwell is added to Claude Desktop. Quit and reopen Claude Desktop to start using it." +
                      turnedOnNote};
}

} // namespace MCPSetup
