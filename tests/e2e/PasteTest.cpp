// Pasting for real: a clip written to the X11 clipboard by the monitor, then Ctrl+V posted
// with XTEST into another program's focused line edit.
#include "TestEnvironment.h"
#include "XServer.h"
#include "capture/Monitor.h"
#include "paste/Paster.h"
#include "platform/Services.h"
#include "platform/linux/QtPasteboard.h"
#include "platform/linux/X11Workspace.h"
#include "platform/linux/XcbClipboardReader.h"
#include "platform/linux/XTestKeyPoster.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class PasteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_windowManager.isRunning());
        m_store = std::move(Store::open(m_folder.path(), 5000)).value();
        platform::Services services;
        services.pasteboard = &m_pasteboard;
        services.clipboardReader = &m_reader;
        services.workspace = &m_workspace;
        services.keyPoster = &m_poster;
        services.permissions = &m_poster;
        platform::install(services);
    }

    void TearDown() override
    {
        platform::install({});
    }

    QTemporaryDir m_folder;
    std::unique_ptr<Store> m_store;
    QtPasteboard m_pasteboard;
    XcbClipboardReader m_reader;
    X11Workspace m_workspace;
    XTestKeyPoster m_poster;
    WindowManager m_windowManager;
};

} // namespace

// Guards against: a clip written back being saved again, or not being what other programs paste.
TEST_F(PasteTest, monitorWriteIsWhatOtherProgramsPasteAndIsNotSavedAgain)
{
    Monitor monitor(m_pasteboard, m_reader, m_workspace, *m_store);
    monitor.start();
    Clip clip = Clip::make(Clip::Kind::text, u"written back"_qs, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                           std::nullopt, false, QDateTime::currentDateTimeUtc().addSecs(-60));
    ASSERT_TRUE(m_store->add(clip, std::nullopt).ok());

    monitor.write(clip);
    EXPECT_EQ(pasteWithXclip(), "written back");
    waitUntil([] { return false; }, 600); // the change hint and a poll run meanwhile
    monitor.tick();
    EXPECT_EQ(m_store->count().value(), 1) << "nothing new is saved";
    EXPECT_GT(m_store->clip(clip.id).value()->lastUsedAt, clip.lastUsedAt) << "the clip is marked used";
}

TEST_F(PasteTest, postPasteTypesTheClipIntoTheFocusedLineEdit)
{
    QProcess target;
    target.start(QStringLiteral(PASTE_TARGET_BIN), {});
    ASSERT_TRUE(target.waitForStarted(5000));
    ASSERT_TRUE(waitUntil([&] { return target.canReadLine(); }, 10000));
    ASSERT_EQ(target.readLine().trimmed(), "ready");
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<platform::RunningApp> app = m_workspace.frontmostApp();
        return app && app->pid == target.processId();
    })) << "the line edit's window is the active one";

    Monitor monitor(m_pasteboard, m_reader, m_workspace, *m_store);
    const Clip clip = Clip::make(Clip::Kind::text, u"pasted for real"_qs, std::nullopt, std::nullopt, std::nullopt,
                                 std::nullopt, std::nullopt, false, QDateTime::currentDateTimeUtc());
    ASSERT_TRUE(m_store->add(clip, std::nullopt).ok());
    monitor.write(clip);
    Paster::postPaste(clip);

    QByteArray typed;
    EXPECT_TRUE(waitUntil([&] {
        typed += target.readAllStandardOutput();
        return typed.contains("pasted for real");
    }, 5000)) << typed.toStdString();
    target.terminate();
    target.waitForFinished(5000);
}
