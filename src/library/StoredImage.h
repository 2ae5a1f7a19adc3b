#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// An image clip's stored file, read and decoded for the detail pane. Both functions block
// for as long as reading and decoding the bounded file take, so they run off the main
// thread; neither ever waits on a pipe or device, nor reads beyond its bound.
namespace StoredImage {

// The most a stored image file may hold: what capture keeps as an image clip (25 MiB).
constexpr qsizetype maxBytes = 26214400;
// An image is scaled down to fit this many pixels a side: the pane is never wider, and a
// smaller copy keeps scaling on the main thread quick.
constexpr int maxSide = 4096;

// What the pane shows: the image, else a sentence in its place (empty when nothing is to
// be said, such as a file that is not an image).
struct Shown {
    QImage image;
    QString message;
};

// The bytes of the file at path when it is a regular file directly inside blobsDirectory,
// up to maxBytes. A link (even to a file inside), a FIFO, a device or a folder is refused
// without being opened; opening never follows a link and never blocks.
Result<QByteArray> read(const QString &path, const QString &blobsDirectory);

// Decodes the bytes; "This image is too large to show" when its pixels exceed the image
// reader's allocation limit. An error holds why the file could not be decoded.
Result<Shown> decode(const QByteArray &bytes);

// read() then decode(): what the pane shows for the file. An error says why it shows nothing.
Result<Shown> load(const QString &path, const QString &blobsDirectory);

} // namespace StoredImage
