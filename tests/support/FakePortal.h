#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A stand-in for the desktop portal's GlobalShortcuts interface, alone on a private session
// bus: it answers CreateSession at once, late, never, or with a refusal, binds whatever it is
// given, and records what it was asked. Lives on the test's main thread: the code under test
// must not block on it.
class FakePortal {
public:
    enum class Answer { grant, refuse, never };

    // answer: what CreateSession gets; delayMs: how long after the call it comes.
    explicit FakePortal(Answer answer, int delayMs = 0);
    ~FakePortal();
    FakePortal(const FakePortal &) = delete;
    FakePortal &operator=(const FakePortal &) = delete;

    bool started() const { return m_why.isEmpty(); }
    const QString &why() const { return m_why; }

    // A connection to the private bus for the code under test (not the portal's own).
    QDBusConnection clientBus() const;

    struct Call {
        QString method;          // CreateSession, BindShortcuts or Close
        QStringList shortcutIds; // the shortcuts the call carried
    };
    QList<Call> calls() const;

    // The desktop reports a press of the shortcut in the last session it granted.
    void activate(const QString &shortcutId);

private:
    class Object;

    QTemporaryDir m_runtime;
    QProcess m_bus;
    QString m_address;
    QString m_why;
    std::unique_ptr<Object> m_object;
};
