#pragma once

#include <QDBusConnection>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A headless KDE Plasma session for portal tests: a private session bus, KWin on a virtual
// output (which also hosts KDE's global shortcuts service), KDE's portal backend and the
// portal front end, each a child process that ends with the object. KWin runs from a copy
// of its binary: the installed one carries a file capability that a sandbox refuses to exec.
class KdeSession {
public:
    // Desktop entries (file name → text) installed in the session's own applications folder
    // before KWin starts, which reads them to grant the protocols each program's entry asks for.
    explicit KdeSession(const QMap<QString, QByteArray> &applications = {});
    ~KdeSession();
    KdeSession(const KdeSession &) = delete;
    KdeSession &operator=(const KdeSession &) = delete;

    // Whether every part started; why() says which did not.
    bool started() const { return m_why.isEmpty(); }
    const QString &why() const { return m_why; }

    // A connection of this process to the session's bus.
    QDBusConnection bus() const;
    const QString &busAddress() const { return m_busAddress; }
    const QString &waylandDisplay() const { return m_display; }
    // The environment the session's programs run in (for a program a test starts there).
    QProcessEnvironment environment() const { return m_environment; }

private:
    QProcess &start(const QString &program, const QStringList &arguments);
    bool waitForBusName(const QString &name, int timeoutMs);

    QTemporaryDir m_root;
    QString m_why;
    QString m_busAddress;
    QString m_display;
    QString m_connectionName;
    QProcessEnvironment m_environment;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};
