// fill_history FOLDER COUNT: writes COUNT generated clips into the history in FOLDER (for
// measuring the app at a given history size).
#include "BenchCorpus.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: fill_history FOLDER COUNT\n");
        return 2;
    }
    const Result<void> filled = BenchCorpus::fill(QString::fromLocal8Bit(argv[1]), std::atoi(argv[2]));
    if (!filled) {
        std::fprintf(stderr, "fill failed: %s\n", qPrintable(filled.error().text));
        return 1;
    }
    return 0;
}
