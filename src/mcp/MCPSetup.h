#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Registers `snipwell --mcp` with the two supported AI tools: Claude Code through its own
// command line, Claude Desktop by editing its settings file (after a backup). On success
// it also turns the server on and allows the tool's client name. Blocking; every outcome
// comes back as a message for the user, nothing throws.
namespace MCPSetup {

struct Outcome {
    bool ok = false;
    QString message;
};

struct RunResult {
    int status = -1;   // the exit status; -1 when it could not start or did not end
    QString output;    // standard output and error together
};

// The running executable's real path (links resolved).
QString currentExecutable();

// None when the executable may be registered (it is installed under /usr, /opt or
// ~/.local), else the refusal message.
std::optional<QString> installedCheck(const QString &executable);

// Runs a program with PATH set to the usual places of the AI tools' command lines.
RunResult run(const QString &program, const QStringList &arguments);

// $XDG_CONFIG_HOME/Claude/claude_desktop_config.json, with links resolved.
QString claudeDesktopSettingsPath();

Outcome addToClaudeCode(const QString &executable = currentExecutable());
Outcome addToClaudeDesktop(const QString &executable = currentExecutable());

} // namespace MCPSetup
