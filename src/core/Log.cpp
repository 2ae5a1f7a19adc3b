#include "Log.h"

#include "Paths.h"
#include "PrivateFiles.h"
#include "RegularFile.h"
#include "SerialQueue.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

SerialQueue &logQueue()
{
    static SerialQueue queue;
    return queue;
}

} // namespace

namespace Log {

QString path()
{
    static const QString logPath = Paths::logDirectory() + u"/Snipwell.log";
    return logPath;
}

void write(const QString &message)
{
    // The time belongs to the caller's moment; the file work to the queue.
    QByteArray line = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8();
    line += ' ';
    line += message.toUtf8();
    line += '\n';
    logQueue().async([filePath = path(), line = std::move(line)] { append(filePath, line); });
}

void append(const QString &filePath, const QByteArray &bytes)
{
    rotateIfNeeded(filePath);
    Result<FileDescriptor> file = RegularFile::openForAppend(filePath);
    if (!file && file.error().code == ENOENT) {
        // A fresh installation has no log folder yet: the first line creates it.
        PrivateFiles::makeFolder(QFileInfo(filePath).absolutePath());
        file = RegularFile::openForAppend(filePath);
    }
    if (file)
        (void)writeAll(file.value().get(), bytes);
}

void rotateIfNeeded(const QString &filePath)
{
    // Whatever is not a regular file (a FIFO, a link to a device) goes aside too, so that
    // the next line starts a fresh file instead of being lost.
    const QFileInfo info(filePath);
    if (!info.exists() && !info.isSymLink())
        return;
    if (RegularFile::isRegular(filePath) && info.size() <= rotationSize)
        return;
    const QString rotated = filePath + u".1";
    QFile::remove(rotated);
    QFile::rename(filePath, rotated);
}

void drain()
{
    logQueue().drain();
}

} // namespace Log
