#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A headless GNOME compositor (mutter) on a virtual monitor, with its own session bus and its
// own runtime and home folders, and no X server: nothing can fall back to X11. mutter offers
// ordinary clients no clipboard watching, no virtual keyboard and no layer shell. Keys are
// typed through mutter's own remote-desktop interface on the session's bus, as GNOME's
// remote-desktop portal does for the apps it lets in. mutter needs the bus at start-up; it
// runs as the test's own user, root included.
class MutterSession {
public:
    MutterSession();
    ~MutterSession();
    MutterSession(const MutterSession &) = delete;
    MutterSession &operator=(const MutterSession &) = delete;

    // Whether mutter and its bus started; why() says what did not.
    bool started() const { return m_why.isEmpty(); }
    const QString &why() const { return m_why; }

    QString home() const;
    // What a program of the session sees: the compositor, the bus, the home; no DISPLAY.
    QProcessEnvironment environment() const { return m_environment; }

    // Types the text (letters, digits, spaces) as key presses into the window that has the
    // keyboard. False when mutter did not take them.
    bool type(const QString &text);
    // Presses one key by its X keysym (XK_Return is 0xff0d), with Ctrl held when asked.
    bool press(quint32 keysym, bool ctrl = false);

private:
    QProcess &start(const QString &program, const QStringList &arguments);
    bool keysym(quint32 keysym, bool pressed);
    bool startKeyboard();

    QTemporaryDir m_root;
    QString m_why;
    QString m_busAddress;
    QString m_connectionName;
    QString m_remoteSession; // the remote-desktop session's object path; empty before the first key
    QProcessEnvironment m_environment;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};
