#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace platform {

// One running application as seen through one of its windows.
struct RunningApp {
    QString appId;   // desktop app id ("org.gnome.TextEditor"), else the WM_CLASS class
    QString name;    // display name from the desktop entry, else the class
    qint64 pid = 0;  // 0 when unknown
    quint64 window = 0;

    bool operator==(const RunningApp &) const = default;
};

// Running applications, the desktop's file opener and installed app entries. Main thread only.
class Workspace {
public:
    virtual ~Workspace() = default;

    // The application of the active window; none without a window manager or active window.
    virtual std::optional<RunningApp> frontmostApp() const = 0;

    // Brings the app's remembered window to the front. False when that failed.
    virtual bool activate(const RunningApp &app) = 0;

    // Whether the app's process has ended.
    virtual bool isTerminated(const RunningApp &app) const = 0;

    // A running app with that app id (one of its windows), or none.
    virtual std::optional<RunningApp> runningApp(const QString &appId) const = 0;

    // Opens a file or web address with the user's default handler. False when nothing opened it.
    virtual bool open(const QUrl &url) = 0;

    // Shows the file in the file manager (its folder opened).
    virtual bool reveal(const QString &filePath) = 0;

    // The path of the desktop entry installed for the app id, or none.
    virtual std::optional<QString> desktopEntry(const QString &appId) const = 0;

    // The icon name the app's desktop entry names; empty when unknown.
    virtual QString iconName(const QString &appId) const = 0;
};

} // namespace platform
