// A Qt program that selects text as a user dragging the mouse over it does:
//   selecting_app TEXT...
// takes the PRIMARY selection with each TEXT in turn, 100 ms apart, prints "selected" once
// the last one is in place, and keeps serving it until a line "quit" arrives on stdin.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList texts = app.arguments().mid(1);
    if (texts.isEmpty()) {
        std::fprintf(stderr, "usage: selecting_app TEXT...\n");
        return 2;
    }
    qsizetype next = 0;
    QTimer step;
    step.setInterval(100);
    QObject::connect(&step, &QTimer::timeout, [&] {
        auto *mime = new QMimeData;
        mime->setText(texts.at(next));
        QGuiApplication::clipboard()->setMimeData(mime, QClipboard::Selection);
        if (++next < texts.size())
            return;
        step.stop();
        std::printf("selected\n");
        std::fflush(stdout);
    });
    step.start();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&app] {
        char line[64];
        const ssize_t read = ::read(STDIN_FILENO, line, sizeof line);
        if (read <= 0 || QByteArray(line, int(read)).trimmed() == "quit")
            app.quit();
    });
    return app.exec();
}
