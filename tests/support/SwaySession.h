#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// A headless sway for one test, with its own session bus and its own runtime and home folders:
// no X server beside it, so nothing can fall back to X11. sway refuses to run as root: when the
// test runs as root, sway, the bus and every program started in the session run as nobody
// (uid 65534), and the folders are that user's.
class SwaySession {
public:
    // Starts sway with these lines added to its configuration, then the bus.
    explicit SwaySession(const QStringList &configLines = {});
    ~SwaySession();
    SwaySession(const SwaySession &) = delete;
    SwaySession &operator=(const SwaySession &) = delete;

    bool isRunning() const { return m_failure.isEmpty(); }
    // Why it is not running; empty when it is.
    QString failure() const { return m_failure; }

    // A home folder the session's programs can write in; its XDG folders are inside it.
    QString home() const { return m_home.path(); }
    // What a program of the session sees: the compositor, the bus, the home; no DISPLAY.
    QProcessEnvironment environment() const;

    // Starts a program in the session, as the session's user.
    void start(QProcess &process, const QString &program, const QStringList &arguments) const;
    // Runs a program in the session to its end with the input on its stdin; what it printed,
    // or none when it failed or outlived the timeout.
    std::optional<QByteArray> run(const QString &program, const QStringList &arguments, const QByteArray &input = {},
                                  int timeoutMs = 10000) const;

    // Writes a file at the path under home(), as the session's user, making its folders.
    bool writeFile(const QString &relativePath, const QByteArray &bytes) const;

    // The app id of the window that has the keyboard focus; empty when none has it.
    QString focusedAppId() const;

private:
    QTemporaryDir m_runtime;
    QTemporaryDir m_home;
    QProcess m_sway;
    QProcess m_bus;
    QString m_waylandDisplay;
    QString m_swaySocket;
    QString m_busAddress;
    QString m_failure;
};
