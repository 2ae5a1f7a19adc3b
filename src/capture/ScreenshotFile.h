#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A candidate file in the screenshot folder, looked at without trusting it: files arrive
// with any unpacked archive, and a FIFO, a device or a link to one must neither hang the app
// nor be read without end. Only a regular file can be a screenshot, or a symbolic link to a
// regular file inside the folder. Any thread.
namespace ScreenshotFile {

// What tells whether a file is still being written: its size and modification time.
struct Stamp {
    qint64 size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const Stamp &) const = default;
};

// The file's stamp; none when it is not a regular file (or a link to one in the folder).
std::optional<Stamp> stamp(const QString &path, const QString &folder);

// The file's bytes, at most maxBytes of them; an error when it is larger, not a regular file
// (or a link to one in the folder), or unreadable. The size is checked before reading and
// again while reading, so a file that grows meanwhile is not read past the bound.
Result<QByteArray> read(const QString &path, const QString &folder, qsizetype maxBytes);

} // namespace ScreenshotFile
