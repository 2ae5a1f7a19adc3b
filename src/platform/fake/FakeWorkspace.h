/*
 * Imitates a desktop's apps and installed entries with in-memory containers. Launched apps stay in
 * one list, while terminated pids go into a set that both lookup and activation consult.
 * Activating, opening and revealing are recorded for the test to read afterwards.
 */
#pragma once

#include "platform/Workspace.h"

#include <QList>
#include <QMap>
#include <QSet>

namespace platform {

// Running apps and installed entries held in memory. Control side: setFrontmost(),
// launch(), installEntry(), terminate(); what the code did: activated(), opened(), revealed().
class FakeWorkspace : public Workspace {
public:
    void setFrontmost(std::optional<RunningApp> app) { m_frontmost = std::move(app); }
    void installEntry(const QString &appId, const QString &path, const QString &icon = {})
    {
        m_entries.insert(appId, path);
        m_icons.insert(appId, icon);
    }
    // Only the pid is remembered and it is never taken out, so a later launch() with the same pid
    // still counts as terminated.
    void terminate(const RunningApp &app) { m_terminated.insert(app.pid); }
    void launch(const RunningApp &app) { m_running.append(app); }
    void setOpenSucceeds(bool succeeds) { m_openSucceeds = succeeds; }

    const QList<RunningApp> &activated() const { return m_activated; }
    const QList<QUrl> &opened() const { return m_opened; }
    const QStringList &revealed() const { return m_revealed; }

    std::optional<RunningApp> frontmostApp() const override { return m_frontmost; }

    bool activate(const RunningApp &app) override
    {
        if (isTerminated(app))
            return false;
        m_activated.append(app);
        // A successful activation also changes what frontmostApp() answers; a refused one is
        // neither recorded nor brought to the front.
        m_frontmost = app;
        return true;
    }

    bool isTerminated(const RunningApp &app) const override { return m_terminated.contains(app.pid); }

    std::optional<RunningApp> runningApp(const QString &appId) const override
    {
        // The earliest launch wins: with pids 5 and 6 under one appId, 5 is returned until it is
        // terminated, then 6.
        for (const RunningApp &app : m_running) {
            if (app.appId == appId && !isTerminated(app))
                return app;
        }
        return std::nullopt;
    }

    bool open(const QUrl &url) override
    {
        // Recorded whatever the outcome, so opened() also lists the attempts that returned false.
        m_opened.append(url);
        return m_openSucceeds;
    }

    bool reveal(const QString &filePath) override
    {
        m_revealed.append(filePath);
        return m_openSucceeds;
    }

    std::optional<QString> desktopEntry(const QString &appId) const override
    {
        const auto it = m_entries.constFind(appId);
        return it == m_entries.cend() ? std::nullopt : std::optional<QString>(*it);
    }

    QString iconName(const QString &appId) const override { return m_icons.value(appId); }

private:
    std::optional<RunningApp> m_frontmost;
    QMap<QString, QString> m_entries;
    QMap<QString, QString> m_icons;
    QSet<qint64> m_terminated;
    QList<RunningApp> m_running;
    bool m_openSucceeds = true;
    QList<RunningApp> m_activated;
    QList<QUrl> m_opened;
    QStringList m_revealed;
};

} // namespace platform
