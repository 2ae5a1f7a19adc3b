// fill_history FOLDER COUNT [--images]: writes COUNT generated clips into the history in
// FOLDER (for measuring the app at a given history size). With --images one clip in a hundred
// is an image with its file, its text read long ago, as in a history that grew over years.
#include "BenchCorpus.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "--images") != 0)) {
        std::fprintf(stderr, "usage: fill_history FOLDER COUNT [--images]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool images = argc == 4;
    bool written = true;
    const Result<void> filled =
        BenchCorpus::fill(folder, std::atoi(argv[2]), 42, [&](Clip &clip, int index) {
            if (!images || index % 100 != 0)
                return;
            clip = Clip::make(Clip::Kind::image, std::nullopt, std::nullopt, QByteArray::number(index), QSize(64, 48),
                              clip.sourceBundleID, clip.sourceName, false, clip.createdAt);
            clip.imageFile = clip.id + u".png";
            clip.ocrText = u""_qs; // read long ago
            QFile file(folder + u"/blobs/" + *clip.imageFile);
            written = written && file.open(QIODevice::WriteOnly) && file.write(BenchCorpus::tinyPng()) >= 0;
        });
    if (!filled || !written) {
        std::fprintf(stderr, "fill failed: %s\n", filled ? "an image file could not be written" : qPrintable(filled.error().text));
        return 1;
    }
    return 0;
}
