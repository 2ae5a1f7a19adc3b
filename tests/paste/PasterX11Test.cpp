// A paste into a real focused window: XTEST key presses through openbox on Xvfb.
#include "TestEnvironment.h"
#include "XServer.h"
#include "paste/Paster.h"
#include "platform/Services.h"
#include "platform/linux/X11Workspace.h"
#include "platform/linux/XTestKeyPoster.h"

#include <QKeyEvent>
#include <QProcess>
#include <QThread>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Records the key presses it receives.
class KeyRecorder : public QWindow {
public:
    QList<QKeyCombination> presses;

protected:
    void keyPressEvent(QKeyEvent *event) override { presses.append(event->keyCombination()); }
};

} // namespace

TEST(PasterX11, ctrlVReachesTheFocusedWindow)
{
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.isRunning());

    KeyRecorder window;
    window.resize(200, 100);
    window.show();
    window.requestActivate();
    X11Workspace workspace;
    XTestKeyPoster poster;
    ASSERT_TRUE(poster.canPostEvents()) << "Xvfb has XTEST";
    ASSERT_TRUE(waitUntil([&] { return workspace.frontmostApp() && window.isActive(); }));

    platform::Services services;
    services.workspace = &workspace;
    services.keyPoster = &poster;
    services.permissions = &poster;
    platform::install(services);
    Paster::postPaste(Clip::make(Clip::Kind::text, u"x"_qs, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                 std::nullopt, false, QDateTime::currentDateTimeUtc()));
    EXPECT_TRUE(waitUntil([&] { return window.presses.contains(QKeyCombination(Qt::ControlModifier, Qt::Key_V)); }))
        << "Ctrl+V arrives in the focused window";
    EXPECT_FALSE(window.presses.contains(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_V)));
    platform::install({});
}
