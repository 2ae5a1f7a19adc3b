// A tiny app for the paste tests: one line edit that prints its text on each change, so a
// test sees what a paste typed into it. With PASTE_TARGET_REPORTS_FOCUS set it also prints
// "focused" and "unfocused" each time its window gets or loses the keyboard. The window's
// title is the first argument, else "paste target".
#include <QApplication>
#include <QLineEdit>
#include <QWindow>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLineEdit edit;
    const QStringList args = app.arguments();
    edit.setWindowTitle(args.size() > 1 ? args.at(1) : QStringLiteral("paste target"));
    QObject::connect(&edit, &QLineEdit::textChanged, [](const QString &text) {
        std::printf("%s\n", text.toUtf8().constData());
        std::fflush(stdout);
    });
    QObject::connect(&app, &QGuiApplication::focusWindowChanged, [](QWindow *window) {
        if (qEnvironmentVariableIsSet("PASTE_TARGET_REPORTS_FOCUS")) {
            std::printf(window ? "focused\n" : "unfocused\n");
            std::fflush(stdout);
        }
    });
    edit.resize(300, 40);
    edit.show();
    edit.activateWindow();
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
