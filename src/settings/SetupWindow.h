#pragma once

#include "SetupState.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class SetupView;

// The window that explains why Snipwell cannot paste and notices when it can: made on the
// first show and kept; while it is open the permission is asked every second. Main thread.
class SetupWindow : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    // A program and its arguments, run without a shell of our own making.
    struct Command {
        QString program;
        QStringList arguments;
        bool operator==(const Command &) const = default;
    };

    static constexpr int pollIntervalMs = 1000;

    // openHelp shows the help topic on pasting. restart defaults to SetupWindow::restart.
    explicit SetupWindow(Action openHelp, Action restart = {}, QObject *parent = nullptr);
    ~SetupWindow() override;

    // Asks for the permission, opens the window (or brings it back) and starts polling.
    void show();

    // The window, or null before the first show.
    SetupView *window() const { return m_view.get(); }
    const SetupState &state() const { return m_state; }
    // Active exactly while the window is shown.
    const QTimer &pollTimer() const { return m_timer; }

    // Starts `executable` anew a second from now: /bin/sh gets the path as its own
    // argument ($0), never inside the script, so no character in it changes what runs.
    static Command restartCommand(const QString &executable);
    // Starts this executable again once this process has exited, logs, and quits the app.
    // A relaunch that cannot be started still quits.
    static void restart();

private:
    void create();
    void poll();
    void askForHelp();

    SetupState m_state;
    QTimer m_timer{this};
    Action m_openHelp;
    Action m_restart;
    std::unique_ptr<SetupView> m_view;
};
