#include "Foreground.h"

#include "platform/Services.h"
#include "platform/WindowActivation.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace Foreground {

bool isOwn(const platform::RunningApp &app)
{
    // Qt puts this process's id on every window it makes (_NET_WM_PID).
    return app.appId == ownAppId || (app.pid != 0 && app.pid == QCoreApplication::applicationPid());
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
