#pragma once

// The real snipwell on this binary's private Xvfb, with openbox, a private session bus and
// a private home: the fixture of the end-to-end tests.
#include "TestEnvironment.h"
#include "XServer.h"
#include "store/Store.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The title of the window the window manager calls active.
inline QByteArray activeWindowName()
{
    return xdotoolOutput({QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")});
}

// A text clip last used the given number of minutes ago.
inline Clip textClip(const QString &text, int minutesAgo)
{
    return Clip::make(Clip::Kind::text, text, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                      false, QDateTime::currentDateTimeUtc().addSecs(-60 * minutesAgo));
}

class TrayAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_windowManager.isRunning());
        m_bus.start(u"dbus-daemon"_qs, {u"--session"_qs, u"--nofork"_qs, u"--print-address=1"_qs});
        ASSERT_TRUE(m_bus.waitForReadyRead(10000));
        m_busAddress = m_bus.readLine().trimmed();
    }

    void TearDown() override
    {
        for (QProcess *process : {&m_app, &m_bus}) {
            process->terminate();
            if (!process->waitForFinished(5000))
                process->kill();
        }
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"HOME"_qs, m_home.path());
        environment.insert(u"XDG_CONFIG_HOME"_qs, m_home.path() + u"/.config");
        environment.insert(u"XDG_DATA_HOME"_qs, m_home.path() + u"/.local/share");
        environment.insert(u"XDG_STATE_HOME"_qs, m_home.path() + u"/.local/state");
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_qs, QString::fromUtf8(m_busAddress));
        return environment;
    }

    void writePreferences(const QJsonObject &preferences)
    {
        QDir().mkpath(m_home.path() + u"/.config/Snipwell");
        QFile file(m_home.path() + u"/.config/Snipwell/Snipwell.json");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(preferences).toJson());
    }

    // Writes the clips into the history before the app starts.
    void addToHistory(const QList<Clip> &clips)
    {
        std::unique_ptr<Store> store = std::move(Store::open(m_home.path() + u"/.local/share/Snipwell", 5000)).value();
        for (const Clip &clip : clips)
            ASSERT_TRUE(store->add(clip, std::nullopt).ok());
    }

    // Starts another program's line edit, the app the user types in, and waits until its
    // window is the active one.
    void startPasteTarget(QProcess &target, const QString &title = QStringLiteral("paste target"))
    {
        target.start(QStringLiteral(PASTE_TARGET_BIN), {title});
        ASSERT_TRUE(target.waitForStarted(5000));
        ASSERT_TRUE(waitUntil([&] { return activeWindowName() == title.toUtf8(); }, 10000))
            << "the line edit's window is the active one";
    }

    void startApp()
    {
        m_app.setProcessEnvironment(environment());
        m_app.start(QStringLiteral(SNIPWELL_BIN), {});
        ASSERT_TRUE(m_app.waitForStarted(5000));
        ASSERT_TRUE(waitUntil([this] { return logText().contains("---- Snipwell"); }, 10000)) << "the app did not start";
    }

    QByteArray logText() const
    {
        QFile file(m_home.path() + u"/.local/state/Snipwell/Snipwell.log");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Waits for a log line that contains the text.
    bool logged(const QByteArray &text, int timeoutMs = 3000) const
    {
        return waitUntil([&] { return logText().contains(text); }, timeoutMs);
    }

    QList<Clip> history() const
    {
        Result<std::unique_ptr<Store>> store = Store::open(m_home.path() + u"/.local/share/Snipwell", 5000);
        if (!store)
            return {};
        const Result<QList<Clip>> clips = store.value()->recent(50);
        return clips ? clips.value() : QList<Clip>();
    }

    QTemporaryDir m_home;
    WindowManager m_windowManager;
    QProcess m_bus;
    QProcess m_app;
    QByteArray m_busAddress;
};
