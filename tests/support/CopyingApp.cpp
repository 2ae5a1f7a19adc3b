// A Qt program that copies and later quits, for the tests of keeping the clipboard:
//   copying_app TEXT [HTML] [--secret]
// puts TEXT (and HTML as text/html; with --secret the password managers' marker) on the
// clipboard, prints "copied" once it owns it, and quits normally when a line "quit"
// arrives on stdin, handing its clipboard over to a clipboard manager as Qt programs do.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool secret = args.removeAll(QStringLiteral("--secret")) > 0;
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: copying_app TEXT [HTML] [--secret]\n");
        return 2;
    }
    auto *mime = new QMimeData;
    mime->setText(args.at(0));
    if (args.size() > 1)
        mime->setHtml(args.at(1));
    if (secret)
        mime->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
    QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Clipboard);
    if (!QGuiApplication::clipboard()->ownsClipboard()) {
        std::fprintf(stderr, "copying_app: could not take the clipboard\n");
        return 1;
    }
    std::printf("copied\n");
    std::fflush(stdout);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&app] {
        char line[64];
        const ssize_t read = ::read(STDIN_FILENO, line, sizeof line);
        if (read <= 0 || QByteArray(line, int(read)).contains("quit"))
            app.quit();
    });
    return app.exec();
}
