// Screenshots, text in images and titles in the real app: a screenshot file dropped into the
// watched folder is imported and read with Tesseract, and a long copy is titled by a
// language model the test serves on 127.0.0.1.
#include "FakeChatServer.h"
#include "TrayAppFixture.h"

#include <QFont>
#include <QImage>
#include <QPainter>

// Guards against: the watcher, reader and title writer built but not wired into the app.
TEST_F(TrayAppTest, screenshotsAreImportedReadAndCopiesTitled)
{
    FakeChatServer model;
    model.setReplier([](const QJsonObject &) { return FakeChatServer::answer(u"Title: Release checklist"_qs); });
    QTemporaryDir screenshots;
    writePreferences({{u"screenshotFolder"_qs, screenshots.path()}, {u"languageModelURL"_qs, model.baseUrl()}});
    startApp();
    ASSERT_TRUE(logged("screenshots: watching")) << logText().toStdString();
    EXPECT_TRUE(logged("language model: available"));

    QImage image(640, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QFont font(u"DejaVu Sans"_qs);
        font.setPixelSize(36);
        painter.setFont(font);
        painter.drawText(30, 90, u"Build finished in 42 seconds"_qs);
    }
    ASSERT_TRUE(image.save(screenshots.path() + u"/Screenshot from 2026-12-16 11-00-00.png"));
    EXPECT_TRUE(logged("screenshot saved: image 640x160", 5000)) << logText().toStdString();
    EXPECT_TRUE(logged("read 28 chars of text in image 640x160", 10000)) << logText().toStdString();
    EXPECT_TRUE(logged("language model: titled image 640x160", 10000)) << "titled after its text was read";

    copyWithXclip(QByteArray(150, 'w'));
    EXPECT_TRUE(logged("language model: titled text, 150 chars", 10000)) << logText().toStdString();
    EXPECT_EQ(model.chatRequests().size(), 2);
}
