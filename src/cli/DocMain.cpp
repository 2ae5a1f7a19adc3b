// snipwell_doc: writes one of the documents made from the command table, at build time.
// Usage: snipwell_doc man|bash|zsh OUTPUT
#include "Manual.h"

#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("Usage: snipwell_doc man|bash|zsh OUTPUT\n", stderr);
        return 2;
    }
    const QByteArray kind = argv[1];
    QString text;
    if (kind == "man")
        text = Manual::manPage(QStringLiteral(SNIPWELL_VERSION));
    else if (kind == "bash")
        text = Manual::bashCompletion();
    else if (kind == "zsh")
        text = Manual::zshCompletion();
    else
        return 2;
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text.toUtf8()) < 0) {
        std::fprintf(stderr, "snipwell_doc: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
