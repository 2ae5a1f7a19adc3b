#pragma once

#include <QProcess>
#include <QString>

// A private Xvfb for one test: started on a free display, stopped (by its process) when
// the object goes. Never the user's display.
class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    bool isRunning() const { return !m_display.isEmpty(); }
    // ":N", for DISPLAY.
    QString display() const { return m_display; }
    // Why it is not running; empty when it is.
    QString failure() const { return m_failure; }

private:
    QProcess m_server;
    QString m_display;
    QString m_failure;
};

// openbox on $DISPLAY for one test: started, waited for until it manages the screen (its
// EWMH check window is on the root window), stopped when the object goes.
class WindowManager {
public:
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;

    bool isRunning() const { return m_running; }

private:
    QProcess m_process;
    bool m_running = false;
};
