// Activating one of the program's own windows through a real window manager (openbox) on
// Xvfb, with a timestamp taken from the server.
#include "TestEnvironment.h"
#include "XServer.h"
#include "platform/linux/X11Workspace.h"
#include "platform/linux/XcbWindowActivation.h"

#include <QWindow>

#include <gtest/gtest.h>

namespace {

std::unique_ptr<QWindow> showWindow(const QString &title)
{
    auto window = std::make_unique<QWindow>();
    window->setTitle(title);
    window->resize(200, 120);
    window->show();
    window->requestActivate();
    return window;
}

} // namespace

// Guards against: a request the window manager ignores (an old or missing timestamp), or
// one that blocks waiting for the server's time.
TEST(XcbWindowActivationTest, theWindowManagerMakesTheWindowActive)
{
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.isRunning()) << "openbox did not start";
    X11Workspace workspace;
    auto activeIs = [&](const QWindow &window) {
        const std::optional<platform::RunningApp> app = workspace.frontmostApp();
        return app && app->window == window.winId();
    };
    const std::unique_ptr<QWindow> first = showWindow(u"first"_qs);
    ASSERT_TRUE(waitUntil([&] { return activeIs(*first); }));
    const std::unique_ptr<QWindow> second = showWindow(u"second"_qs);
    ASSERT_TRUE(waitUntil([&] { return activeIs(*second) && second->isActive(); }));
    waitUntil([] { return false; }, 300); // Qt's own request for the new window passes first

    XcbWindowActivation activation;
    EXPECT_TRUE(activation.activate(first->winId()));
    EXPECT_TRUE(waitUntil([&] { return activeIs(*first); })) << "the first window is active again";
    EXPECT_TRUE(activation.activate(second->winId())) << "the clock answers every time";
    EXPECT_TRUE(waitUntil([&] { return activeIs(*second); }));
    EXPECT_FALSE(activation.activate(0));
}
