#include "Foreground.h"

#include "platform/Services.h"
#include "platform/WindowActivation.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace Foreground {

bool isOwn(const platform::RunningApp &app)
{
    if (app.appId == ownAppId || (app.pid != 0 && app.pid == QCoreApplication::applicationPid()))
        return true;
    if (!app.window || !qGuiApp)
        return false;
    const QWindowList windows = QGuiApplication::allWindows();
    // winId() would make a native window for one that has none yet: only those with one count.
    return std::any_of(windows.cbegin(), windows.cend(),
                       [&](const QWindow *window) { return window->handle() && window->winId() == app.window; });
}

std::optional<platform::RunningApp> previousApp(const std::optional<platform::RunningApp> &remembered)
{
    const platform::Workspace *workspace = platform::services().workspace;
    const std::optional<platform::RunningApp> frontmost = workspace ? workspace->frontmostApp() : std::nullopt;
    // No frontmost app counts as an id of its own, different from Snipwell's.
    if (frontmost && isOwn(*frontmost))
        return remembered;
    return frontmost;
}

namespace {

void bringForward(QWidget *window)
{
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
    if (platform::WindowActivation *activation = platform::services().windowActivation)
        activation->activate(window->winId());
}

} // namespace

void show(QWidget *window)
{
    if (!window)
        return;
    bringForward(window);
    QTimer::singleShot(0, window, [target = QPointer<QWidget>(window)] {
        if (target)
            bringForward(target);
    });
}

} // namespace Foreground
