#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The client of Velvix's control socket: which agents are open, which pane has the focus,
// and typing text into an agent's prompt. No state: every call reads the control file and
// checks the terminal afresh. Blocking; callable from any thread.
namespace VelvixLink {

inline const QString appId = QStringLiteral("net.brindlecove.velvix");

// An agent pane of the terminal.
struct Agent {
    QString name;  // the terminal's name for it: the address for insert()
    QString title; // what the user sees (the name when the terminal gave no title)
    QString state; // empty when unknown

    bool operator==(const Agent &) const = default;
};

// The pane that has the focus.
struct Pane {
    QString name;
    QString title;
    std::optional<QString> project; // the pane folder's name; none in the home folder or without one

    bool operator==(const Pane &) const = default;
};

// $XDG_DATA_HOME/Velvix/control.json
QString controlFilePath();

// The socket of a running terminal: the control file names it and the process it names is alive.
std::optional<QString> socketPath();

// One request on a fresh connection ("CTL\n" and compact JSON, sending side shut), the
// reply read to its end. None for every failure: no terminal, a path too long, a
// connection refused, the timeout, a reply over 16 MiB or not a JSON object.
std::optional<QJsonObject> control(const QJsonObject &request, double timeoutSeconds);

// The open agents; empty when the link is off, the terminal is not running or answers oddly.
QList<Agent> agents();

// The focused pane; none when the link is off or there is no answer.
std::optional<Pane> focusedPane();

// Types the text into the agent's prompt and brings the terminal to the front. None on
// success, else the message for the user.
std::optional<QString> insert(const QString &text, const QString &agentName);

// Whether the terminal is installed (its desktop entry exists).
bool isInstalled();

// Whether the terminal runs and its socket is live.
bool isOpen();

} // namespace VelvixLink
