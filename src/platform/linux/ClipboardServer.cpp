/*
 * Runs a process that exists to own the X11 clipboard. serve() decodes the content from standard
 * input, claims the clipboard through Qt, reports the outcome in one line and then stays in the
 * event loop while it remains the owner.
 */
#include "ClipboardServer.h"

#include "DetachedClipboard.h"
#include "SessionBus.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <cstdio>

namespace {

int answer(const char *line, int status)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    // Standard output is normally a pipe here and so is buffered; unflushed, the "ok" would stay
    // in this process while the event loop runs.
    std::fflush(stdout);
    return status;
}

// The caller gets ownership of the returned object; serve() passes it on to the clipboard.
QMimeData *mimeData(const platform::ClipboardContent &content)
{
    auto *mime = new QMimeData;
    switch (content.kind) {
    case platform::ClipboardContent::Kind::text:
        mime->setText(content.text);
        break;
    case platform::ClipboardContent::Kind::image:
        mime->setData(QStringLiteral("image/png"), content.png);
        mime->setImageData(QImage::fromData(content.png));
        break;
    case platform::ClipboardContent::Kind::files: {
        QList<QUrl> urls;
        for (const QString &path : content.paths)
            urls.append(QUrl::fromLocalFile(path));
        mime->setUrls(urls);
        break;
    }
    }
    return mime;
}

} // namespace

namespace ClipboardServer {

int serve(int argc, char **argv)
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return answer("error: no content was given.", 1);
    // readAll() returns at end of input, so the sender has to close its end before it waits for
    // the answer.
    const std::optional<platform::ClipboardContent> content = DetachedClipboard::decode(input.readAll());
    if (!content)
        return answer("error: the content could not be read.", 1);
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return answer("error: there is no X display to put it on.", 1);

    // Has to be set before the application object is built, because Qt picks its platform plugin
    // there.
    qputenv("QT_QPA_PLATFORM", "xcb");
    // Without a session bus, Qt's start-up would autolaunch one that outlives this owner.
    SessionBus::preventAutolaunch();
    QGuiApplication app(argc, argv);
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(mimeData(*content), QClipboard::Clipboard);
    if (!clipboard->ownsClipboard())
        return answer("error: another program kept the clipboard.", 1);
    answer("ok", 0);
    // Serve until another program becomes the owner.
    QObject::connect(clipboard, &QClipboard::dataChanged, &app, [clipboard] {
        // The signal alone does not prove that the clipboard was lost, so ownership is checked
        // before quitting.
        if (!clipboard->ownsClipboard())
            QCoreApplication::quit();
    });
    return app.exec();
}

} // namespace ClipboardServer
