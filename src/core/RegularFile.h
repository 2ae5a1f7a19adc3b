#pragma once

#include "FileDescriptor.h"
#include "Result.h"

#include <QByteArray>
#include <QString>

// Files Snipwell reads or appends to, opened without trusting what stands at the path: any
// program of the user can put a FIFO, a device or a link there. Opening never blocks (a FIFO
// without a writer does not hang the caller), never follows a link, and only a regular file
// is used; a read never takes more than its bound. Any thread.
namespace RegularFile {

// The file's bytes, at most maxBytes of them. An error when the path is a link or not a
// regular file, when the file is larger (checked before reading and again while reading, so
// a file that grows meanwhile is not read past the bound), or unreadable.
Result<QByteArray> read(const QString &path, qsizetype maxBytes);

// As read(), once an lstat has said that the path is a regular file directly in the folder
// (the folder of stored images, say): a name that leads elsewhere is refused unopened.
Result<QByteArray> readInFolder(const QString &path, const QString &folder, qsizetype maxBytes);

// The file opened for appending, created private to the user when missing. An error when the
// path is a link or not a regular file, or cannot be opened.
Result<FileDescriptor> openForAppend(const QString &path);

// Whether the path itself (a link not followed) is a regular file.
bool isRegular(const QString &path);

} // namespace RegularFile
