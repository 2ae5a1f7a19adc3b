#include "Log.h"

#include "Paths.h"
#include "PrivateFiles.h"
#include "SerialQueue.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

SerialQueue &logQueue()
{
    static SerialQueue queue;
    return queue;
}

void appendToFile(const QString &filePath, const QByteArray &bytes)
{
    Log::rotateIfNeeded(filePath);
    QFile file(filePath);
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Append;
    if (!file.open(mode, PrivateFiles::filePermissions)) {
        // A fresh installation has no log folder yet: the first line creates it.
        PrivateFiles::makeFolder(QFileInfo(filePath).absolutePath());
        if (!file.open(mode, PrivateFiles::filePermissions))
            return;
    }
    file.write(bytes);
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
    logQueue().async([filePath = path(), line = std::move(line)] { appendToFile(filePath, line); });
}

void rotateIfNeeded(const QString &filePath)
{
    const QFileInfo info(filePath);
    if (!info.exists() || info.size() <= rotationSize)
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
