#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// One running tray app per user session: the first start owns the name
// net.brindlecove.snipwell on the session bus; a later start hands its request ("library",
// "settings" or "" for nothing in particular) to the running one and ends. The command line
// reaches the running app the same way. Any local program may take that name first, so the
// owner is handed nothing until it has shown it is Snipwell run by this user.
class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.brindlecove.snipwell.App")
public:
    enum class Claim {
        owned,      // this process is the one
        running,    // another process is; the request was handed to it
        noBus,      // no session bus: whether another runs cannot be known
        failed,     // another runs but did not take the request
        notSnipwell, // the name is held by a program that is not Snipwell of this user
    };

    // How a command line verb fared in the running app.
    struct Delivery {
        enum class Status { done, refused, absent };
        Status status = Status::done;
        QString message;
    };

    // What holds the name, checked before anything is handed to it.
    struct Owner {
        enum class Kind { none, snipwell, other };
        Kind kind = Kind::none;
        QString description; // other: what it is and why it is not taken for Snipwell
    };

    explicit SingleInstance(QObject *parent = nullptr);

    // Takes the name, or hands the request to its owner. Why it failed is in error().
    Claim claim(const QString &request);
    QString error() const { return m_error; }

    // Called with each request another start hands over (main thread).
    void setRequestHandler(std::function<void(const QString &)> handler) { m_handler = std::move(handler); }
    // Called with each command line verb; returns why it could not be done, empty when done.
    void setCommandHandler(std::function<QString(const QString &, const QStringList &)> handler)
    {
        m_commandHandler = std::move(handler);
    }

    // Hands a command line verb to the running app and waits for its answer.
    static Delivery deliver(const QString &verb, const QStringList &arguments);

    // Who owns the name on the bus: nobody, Snipwell run by this user (its interface answers
    // with a version), or something else.
    static Owner owner(QDBusConnection &bus);

    // Text from the bus made safe for one log line: control characters escaped (a newline
    // cannot start a forged line) and cut to a bounded length with the full length said.
    static QString forLog(const QString &text);

public slots:
    // The bus methods another start and the command line call.
    Q_SCRIPTABLE void Open(const QString &request);
    Q_SCRIPTABLE QString Command(const QString &verb, const QStringList &arguments);
    Q_SCRIPTABLE QString Version();

private:
    QString m_error;
    std::function<void(const QString &)> m_handler;
    std::function<QString(const QString &, const QStringList &)> m_commandHandler;
};
