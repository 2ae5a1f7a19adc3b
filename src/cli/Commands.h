#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The command line's verbs and their help: one table that the parser, `--help`,
// `snipwell help COMMAND`, the man page and the shell completions are all made from.
namespace Commands {

struct Option {
    QString name;     // "--limit"
    QString argument; // "N"; empty for a switch
    QString help;
};

struct Command {
    QString name;       // "list"
    QString arguments;  // the usage line after the name: "[--limit N] [--json]"
    QString summary;    // one line for the overview
    QString details;    // paragraphs for `help COMMAND` and the man page ("\n\n" between them)
    QList<Option> options;
    int minimumArguments = 0;
    int maximumArguments = 0; // -1: no bound
    QString completes = {};   // what its arguments are, for completions: "file", "command" or empty
    bool needsInstance = false; // goes to the running app over the session bus

    // "snipwell list [--limit N] [--json]"
    QString usage() const;
};

// What the exit status says.
enum Exit { done = 0, refused = 1, usageError = 2, noInstance = 3 };

// Every verb, in the order the overview lists them.
const QList<Command> &all();

// The verb of that name; null when there is none.
const Command *find(const QString &name);

// What `snipwell --help` prints: the usage lines, the verbs, the flags of the tray app.
QString overview();

// What `snipwell help COMMAND` prints.
QString help(const Command &command);

// The flags the tray app itself takes (`--library`, `--mcp`, ...), for the overview and the man page.
const QList<Option> &appFlags();

// The exit statuses, one line each, for the overview and the man page.
const QList<std::pair<int, QString>> &exitStatuses();

} // namespace Commands
