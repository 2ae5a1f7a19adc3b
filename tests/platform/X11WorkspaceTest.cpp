// The frontmost app and activation through a real window manager (openbox) on Xvfb.
#include "TestEnvironment.h"
#include "XServer.h"
#include "core/Paths.h"
#include "platform/linux/X11Workspace.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QWindow>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The window manager is a member, so each test constructs its own before SetUp() runs. A failed
// assertion in SetUp() makes GoogleTest skip the test body, which could only time out without
// openbox.
class X11WorkspaceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_windowManager.isRunning()) << "openbox did not start"; }

    // Showing and activating are requests to the window manager, so the window may not be active
    // on return and callers poll for it. The caller owns the window and has to keep it alive for
    // as long as it should stay on screen.
    static std::unique_ptr<QWindow> showWindow(const QString &title)
    {
        auto window = std::make_unique<QWindow>();
        window->setTitle(title);
        window->resize(200, 120);
        window->show();
        window->requestActivate();
        return window;
    }

    WindowManager m_windowManager;
};

} // namespace

TEST_F(X11WorkspaceTest, activeWindowIsTheFrontmostAppAndCanBeActivated)
{
    const std::unique_ptr<QWindow> first = showWindow(u"first"_qs);
    X11Workspace workspace;
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<platform::RunningApp> app = workspace.frontmostApp();
        return app && app->window == first->winId();
    })) << "openbox makes the shown window active";
    // Taken while the first window is in front: this is the remembered app that is activated again
    // later.
    const platform::RunningApp firstApp = *workspace.frontmostApp();
    EXPECT_EQ(firstApp.pid, ::getpid());
    EXPECT_FALSE(firstApp.appId.isEmpty());
    EXPECT_EQ(firstApp.name, firstApp.appId) << "no desktop entry: the WM_CLASS class names it";
    EXPECT_FALSE(workspace.isTerminated(firstApp));

    const std::unique_ptr<QWindow> second = showWindow(u"second"_qs);
    // Both windows belong to this process, so the pid cannot tell them apart; the window id has
    // to.
    ASSERT_TRUE(waitUntil([&] { return workspace.frontmostApp() && workspace.frontmostApp()->window == second->winId(); }));
    // Qt asks for a new window's activation once it is exposed; let that request pass first,
    // or it could win over the activation tested here.
    ASSERT_TRUE(waitUntil([&] { return second->isExposed() && second->isActive(); }));
    // The condition never holds, so this just lets 300 ms pass, and the result is ignored.
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(workspace.activate(firstApp));
    EXPECT_TRUE(waitUntil([&] { return workspace.frontmostApp() && workspace.frontmostApp()->window == first->winId(); }))
        << "activation asks the window manager for the remembered window";
    EXPECT_TRUE(workspace.runningApp(firstApp.appId).has_value());

    // The window still exists and only the pid is changed, to one far above Linux's limit of
    // 4194304. Activation must therefore be refused because of the process.
    platform::RunningApp gone = firstApp;
    gone.pid = 2147483600;
    EXPECT_TRUE(workspace.isTerminated(gone));
    EXPECT_FALSE(workspace.activate(gone));
}

TEST_F(X11WorkspaceTest, desktopEntryGivesTheIdAndName)
{
    const std::unique_ptr<QWindow> window = showWindow(u"entry"_qs);
    QString windowClass;
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<platform::RunningApp> app = X11Workspace().frontmostApp();
        // With no matching entry the app id is the WM_CLASS class, so it has to be read before the
        // entry is written. An empty id keeps the wait going.
        windowClass = app && app->window == window->winId() ? app->appId : QString();
        return !windowClass.isEmpty();
    }));

    const QString entry = Paths::dataHome() + u"/applications/org.example.TestEditor.desktop";
    QDir().mkpath(QFileInfo(entry).absolutePath());
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // StartupWMClass ties the entry to this window. The second group repeats Name, so a reader
    // that ignored group headers could return "Not this one".
    file.write("[Desktop Entry]\nName=Test Editor\nIcon=accessories-text-editor\nStartupWMClass=" + windowClass.toUtf8() +
               "\n[Desktop Action new]\nName=Not this one\n");
    // Flushes the text to disk before the workspace below reads it.
    file.close();

    X11Workspace workspace; // reads the entries when made
    const std::optional<platform::RunningApp> app = workspace.frontmostApp();
    ASSERT_TRUE(app);
    // The id is now the entry's file name without .desktop, no longer the window class.
    EXPECT_EQ(app->appId, u"org.example.TestEditor");
    EXPECT_EQ(app->name, u"Test Editor");
    EXPECT_EQ(workspace.iconName(u"org.example.TestEditor"_qs), u"accessories-text-editor");
    EXPECT_EQ(workspace.desktopEntry(u"org.example.TestEditor"_qs), entry);
    // The activation test expects no entry for this class, so none may stay behind.
    QFile::remove(entry);
}

// A plain TEST, not the fixture, so that no openbox is started. The window manager is what
// publishes the active window on X11, so the answer must be empty.
TEST(X11WorkspaceWithoutManager, noActiveWindowMeansNoFrontmostApp)
{
    X11Workspace workspace;
    EXPECT_EQ(workspace.frontmostApp(), std::nullopt);
}
