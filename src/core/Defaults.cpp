#include "Defaults.h"

#include "FileDescriptor.h"
#include "Log.h"
#include "Paths.h"
#include "PrivateFiles.h"
#include "RegularFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// How long a write waits for the other process to finish its own before giving up for now.
constexpr int lockWaitMs = 1000;
constexpr int lockRetryMs = 5;

// The members of the file's bytes; an empty file has none. None when it is not one JSON object.
Result<QVariantMap> parsed(const QByteArray &bytes)
{
    if (bytes.trimmed().isEmpty())
        return QVariantMap();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return Error{u"did not parse"_qs};
    return document.object().toVariantMap();
}

QByteArray serialized(const QVariantMap &values)
{
    return QJsonDocument(QJsonObject::fromVariantMap(values)).toJson(QJsonDocument::Indented);
}

// Both processes take this lock around a read-modify-write of the file. It is a lock on the
// folder itself: no lock file that a crash leaves behind, or that could be made a FIFO.
class FolderLock {
public:
    explicit FolderLock(const QString &folder)
        : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (!m_fd.isValid())
            return;
        for (int waited = 0; waited <= lockWaitMs; waited += lockRetryMs) {
            if (::flock(m_fd.get(), LOCK_EX | LOCK_NB) == 0) {
                m_locked = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR)
                return;
            QThread::msleep(lockRetryMs);
        }
    }
    ~FolderLock()
    {
        if (m_locked)
            ::flock(m_fd.get(), LOCK_UN);
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    bool isLocked() const { return m_locked; }

private:
    FileDescriptor m_fd;
    bool m_locked = false;
};

} // namespace

Defaults::Defaults(const QString &filePath) : m_path(filePath)
{
    m_fromFile = readFile().value_or(QVariantMap());
}

Defaults &Defaults::shared()
{
    static Defaults defaults(Paths::preferencesFile());
    return defaults;
}

QVariant Defaults::value(const QString &key) const
{
    std::lock_guard lock(m_mutex);
    if (const auto pending = m_pending.constFind(key); pending != m_pending.cend())
        return pending->value_or(QVariant());
    return m_fromFile.value(key);
}

QVariantMap Defaults::values() const
{
    std::lock_guard lock(m_mutex);
    QVariantMap all = m_fromFile;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        if (*it)
            all.insert(it.key(), **it);
        else
            all.remove(it.key());
    }
    return all;
}

bool Defaults::setValue(const QString &key, const QVariant &value)
{
    std::lock_guard lock(m_mutex);
    m_pending.insert(key, value);
    return syncLocked();
}

bool Defaults::remove(const QString &key)
{
    std::lock_guard lock(m_mutex);
    m_pending.insert(key, std::nullopt);
    return syncLocked();
}

void Defaults::discard(const QString &key)
{
    std::lock_guard lock(m_mutex);
    m_pending.remove(key);
}

bool Defaults::update(const QString &key, const std::function<QVariant(const QVariant &)> &change)
{
    std::lock_guard lock(m_mutex);
    // The file as it is now, so the change starts from what the other process wrote.
    syncLocked();
    const auto pending = m_pending.constFind(key);
    const QVariant current = pending != m_pending.cend() ? pending->value_or(QVariant()) : m_fromFile.value(key);
    m_pending.insert(key, change(current));
    return syncLocked();
}

void Defaults::sync()
{
    std::lock_guard lock(m_mutex);
    syncLocked();
}

std::optional<QVariantMap> Defaults::readFile() const
{
    const Result<QByteArray> bytes = RegularFile::read(m_path, maxFileBytes);
    if (!bytes)
        return bytes.error().code == ENOENT ? std::optional(QVariantMap()) : std::nullopt;
    Result<QVariantMap> members = parsed(bytes.value());
    if (!members)
        return std::nullopt;
    return std::move(members).value();
}

bool Defaults::syncLocked()
{
    // Only a write takes the lock: both processes replace the file whole, by a rename.
    std::optional<FolderLock> lock;
    if (!m_pending.isEmpty()) {
        const QString folder = QFileInfo(m_path).absolutePath();
        PrivateFiles::makeFolder(folder);
        if (!lock.emplace(folder).isLocked()) {
            Log::write(u"preferences not written: the other Snipwell process held the file for over a second"_qs);
            return false;
        }
    }
    const std::optional<QVariantMap> fromFile = readFile();
    if (fromFile) {
        noteChangesFromOutside(*fromFile);
        m_fromFile = *fromFile;
    }
    if (m_pending.isEmpty())
        return true;
    // Writing over a file that was not read whole would drop the keys it holds: it is kept
    // aside, and what was last read whole is written again with the changes.
    if (!fromFile)
        keepFileAside();
    QVariantMap values = m_fromFile;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        if (*it)
            values.insert(it.key(), **it);
        else
            values.remove(it.key());
    }
    if (!writeFile(values))
        return false;
    // As written (a list of text stays a QStringList) until the file is next read.
    m_fromFile = values;
    m_pending.clear();
    return true;
}

bool Defaults::writeFile(const QVariantMap &values) const
{
    // A new file renamed over the old one: a reader never sees half of it, and whatever stood
    // at the path (a link, a FIFO) is replaced, never written through.
    QByteArray temporary = QFile::encodeName(m_path) + ".XXXXXX";
    const FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    const QByteArray bytes = serialized(values);
    int reason = errno;
    if (fd.isValid()) {
        const bool written = writeAll(fd.get(), bytes);
        reason = errno;
        if (written && ::rename(temporary.constData(), QFile::encodeName(m_path).constData()) == 0)
            return true;
        if (written)
            reason = errno;
        ::unlink(temporary.constData());
    }
    Log::write(u"preferences not written: "_qs + qt_error_string(reason));
    return false;
}

void Defaults::keepFileAside() const
{
    // Not the same second twice: a second broken copy gets a number.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(u"yyyyMMdd'T'HHmmss'Z'"_qs);
    QString aside = m_path + u".broken-" + stamp;
    for (int attempt = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++attempt)
        aside = m_path + u".broken-" + stamp + u'-' + QString::number(attempt);
    if (::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(aside).constData()) == 0)
        Log::write(u"preferences file could not be read whole (not a regular file of at most 1 MiB holding one "
                   u"JSON object), kept as " +
                   aside);
    else
        Log::write(u"preferences file could not be read whole and could not be kept aside: " +
                   qt_error_string(errno));
}

void Defaults::noteChangesFromOutside(const QVariantMap &fromFile)
{
    // Compared as JSON: a QStringList this process wrote reads back as a QVariantList.
    const auto differs = [](const QVariant &a, const QVariant &b) {
        return QJsonValue::fromVariant(a) != QJsonValue::fromVariant(b);
    };
    // Keys with a change of this process not yet written are this process's to decide.
    for (auto it = m_fromFile.cbegin(); it != m_fromFile.cend(); ++it) {
        if (!m_pending.contains(it.key()) && (!fromFile.contains(it.key()) || differs(fromFile.value(it.key()), it.value())))
            m_changedOutside.insert(it.key());
    }
    for (auto it = fromFile.cbegin(); it != fromFile.cend(); ++it) {
        if (!m_pending.contains(it.key()) && !m_fromFile.contains(it.key()))
            m_changedOutside.insert(it.key());
    }
}

QStringList Defaults::takeChangesFromOutside()
{
    std::lock_guard lock(m_mutex);
    QStringList keys(m_changedOutside.cbegin(), m_changedOutside.cend());
    m_changedOutside.clear();
    keys.sort();
    return keys;
}
