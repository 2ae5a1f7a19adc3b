/*
 * Keeps the clip table and the folder of image files in step, and reports what changed. Writes run
 * as one callback inside m_database->write, which looks up the affected clips, runs the SQL and
 * fills a local ClipChange; that change goes to m_changes only once the write has returned
 * success. Reads go through m_database->read, mostly by way of readClips, and clipsOf turns a
 * statement into clips for both sides. Deleting rows leaves their image files on disk, so the
 * removed clips travel back to the caller for removeFiles. The clip limit sits outside the
 * database under its own mutex, and trim reads it whenever the groups are cut back.
 */
#include "Store.h"

#include "ClipRow.h"
#include "Schema.h"
#include "core/FileDescriptor.h"
#include "core/Paths.h"
#include "core/PrivateFiles.h"
#include "core/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int busyTimeoutMs = 5000;

// The two trimming groups, each read through its own partial index. Left to itself the
// planner takes "shortcut IS NULL" to the unique shortcut index, which holds every row, and
// then reads every clip (large texts included) to count the group.
const QString ownGroup =
    QStringLiteral("clip INDEXED BY clip_own_lastUsedAt WHERE pinned = 0 AND shortcut IS NULL AND fromMCP = 0");
// Both fragments start at the table name and end in the condition, so callers put "SELECT ...
// FROM" before them and ORDER BY or LIMIT after. A pinned clip or one with a shortcut is in
// neither group and is never trimmed. SQLite refuses to prepare a statement whose INDEXED BY index
// is missing or unusable, so these conditions must keep matching the partial indexes in the
// schema.
const QString aiGroup =
    QStringLiteral("clip INDEXED BY clip_ai_lastUsedAt WHERE pinned = 0 AND shortcut IS NULL AND fromMCP = 1");

// Takes the whole Result, so a statement that failed to prepare comes out as the same error and
// callers can pass connection.statement(...) straight in.
Result<QList<Clip>> clipsOf(Result<Statement> statement)
{
    if (!statement)
        return statement.error();
    return ClipRow::readAll(statement.value());
}

// The clip as stored now, inside a unit of work; none when there is no such clip.
Result<std::optional<Clip>> storedClip(Connection &connection, const QString &id)
{
    Result<QList<Clip>> found = clipsOf(connection.statement(QStringLiteral("SELECT * FROM clip WHERE id = ?"), id));
    if (!found)
        return found.error();
    return found.value().isEmpty() ? std::optional<Clip>() : std::optional<Clip>(found.value().first());
}

// Deletes the clips by id in one statement, however many there are.
Result<void> deleteClips(Connection &connection, const QList<Clip> &clips)
{
    // Nothing to delete counts as success and runs no SQL; trim relies on this when both groups
    // are within their caps.
    if (clips.isEmpty())
        return {};
    // The ids travel as one JSON text, for instance ["a","b"], bound to a single parameter that
    // json_each unfolds into rows. The SQL therefore stays the same for any number of clips and
    // cannot run into SQLite's limit on bound parameters.
    QJsonArray ids;
    for (const Clip &clip : clips)
        ids.append(clip.id);
    return connection.run(QStringLiteral("DELETE FROM clip WHERE id IN (SELECT value FROM json_each(?))"),
                          QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact)));
}

// Writes the whole file (private to the user), or fails with the system's reason (a full
// disk says so) and leaves no partial file behind.
Result<void> writeImageFile(const QString &path, const QByteArray &bytes)
{
    const QByteArray native = QFile::encodeName(path);
    // An existing file of that name is emptied and rewritten; the mode 0600 takes effect only when
    // the call creates the file.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Saved at once because later calls may overwrite errno. This value is the one reported when
    // the file could not be opened.
    int reason = errno;
    if (fd >= 0) {
        const bool written = writeAll(fd, bytes);
        // Taken before close(), which could replace the reason a write failed.
        reason = errno;
        // A full disk may show only when the data is flushed at close.
        const bool closed = ::close(fd) == 0;
        if (written && closed)
            return {};
        // With all bytes written, only close() can have failed, so its errno is the one to report;
        // otherwise the reason saved after the write stands.
        if (written)
            reason = errno;
        ::unlink(native.constData());
    }
    return Error{u"could not write the image file " + path + u": " + qt_error_string(reason)};
}

} // namespace

bool Store::isBusy(const Error &error)
{
    return error.code == SQLITE_BUSY || error.code == SQLITE_LOCKED;
}

QString Store::defaultDirectory()
{
    return Paths::dataDirectory();
}

Store::Store(std::unique_ptr<Database> database, QString blobs, int maxClips)
    : m_limit(maxClips), m_database(std::move(database)), m_blobs(std::move(blobs))
{
}

Result<std::unique_ptr<Store>> Store::open(const QString &directory, int maxClips)
{
    const QString blobs = directory + u"/blobs";
    if (!PrivateFiles::makeFolder(blobs))
        return Error{u"could not create the folder " + blobs + u": " + QString::fromLocal8Bit(std::strerror(errno))};

    // SQLite would create the file readable by everyone; its journal takes the file's mode.
    const QString databasePath = directory + u"/snipwell.sqlite";
    // The exists() check protects the history: opening with WriteOnly truncates, which would empty
    // a database already there. A new empty file is fine, as SQLite treats zero length as a fresh
    // database. A failure to create it is not reported here; the open below then meets the path as
    // it is.
    if (QFile file(databasePath); !file.exists())
        (void)file.open(QIODevice::WriteOnly, PrivateFiles::filePermissions);
    Result<std::unique_ptr<Database>> database = Database::open(databasePath, busyTimeoutMs);
    if (!database)
        return database.error();
    // Runs before the Store is built, so no caller gets a Store whose migrations failed.
    if (Result<void> migrated = database.value()->migrate(Schema::migrations()); !migrated)
        return migrated.error();
    return std::unique_ptr<Store>(new Store(std::move(database).value(), blobs, maxClips));
}

int Store::maxClips() const
{
    std::lock_guard lock(m_limitLock);
    return m_limit;
}

// Cuts both groups back to their caps inside the caller's write, so the trimming commits or rolls
// back together with the change that made it necessary. The returned clips are the deleted rows as
// they were read just before.
Result<QList<Clip>> Store::trim(Connection &connection)
{
    const int ownCap = maxClips();
    QList<Clip> removed;
    for (const auto &[group, cap] : {std::pair{ownGroup, ownCap}, std::pair{aiGroup, aiClipCap}}) {
        // Needed because noLimit is -1: with 10 clips the test below would find 10 above -1 and
        // ask for the oldest 11, which is the whole group.
        if (cap == noLimit)
            continue;
        const Result<qint64> count = connection.integer(u"SELECT COUNT(*) FROM " + group);
        if (!count)
            return count.error();
        // This also keeps the LIMIT below positive. SQLite reads a negative LIMIT as no limit, so
        // 5 clips under a cap of 200 would give -195 and select them all.
        if (count.value() <= cap)
            continue;
        // Picks exactly the surplus, least recently used first: 203 AI clips under the cap of 200
        // give LIMIT 3.
        Result<QList<Clip>> oldest = clipsOf(connection.statement(
            u"SELECT * FROM " + group + u" ORDER BY lastUsedAt ASC LIMIT ?", count.value() - cap));
        if (!oldest)
            return oldest.error();
        removed += oldest.value();
    }
    if (Result<void> deleted = deleteClips(connection, removed); !deleted)
        return deleted.error();
    return removed;
}

Result<Store::Added> Store::add(Clip clip, const std::optional<QByteArray> &imageBytes)
{
    // The image file is written inside the transaction, before the row: when the row
    // does not commit, the file must not stay behind without a clip.
    std::optional<QString> writtenFile;
    ClipChange change;
    Result<Added> added = m_database->write<Added>([&](Connection &connection) -> Result<Added> {
        // The hash decides whether this content is already stored. If it is, the stored clip is
        // updated or left alone below, and imageBytes is not used.
        Result<QList<Clip>> existing = clipsOf(connection.statement(QStringLiteral("SELECT * FROM clip WHERE hash = ?"), clip.hash));
        if (!existing)
            return existing.error();

        if (existing.value().isEmpty()) {
            if (imageBytes) {
                clip.imageFile = clip.id + u".png";
                if (Result<void> written = writeImageFile(m_blobs + u'/' + *clip.imageFile, *imageBytes); !written)
                    return written.error();
                // Set only after a complete write, since writeImageFile removes its own partial
                // file. From here on, a later failure in this transaction, commit included, makes
                // the code after the write delete the file.
                writtenFile = m_blobs + u'/' + *clip.imageFile;
            }
            if (Result<void> inserted = ClipRow::insert(connection, clip); !inserted)
                return inserted.error();
            // Runs after the insert so that the new clip counts towards its group. With a limit of
            // 100 and 100 own clips stored, the least recently used of the 101 goes, which can be
            // the new one if its lastUsedAt is the earliest.
            Result<QList<Clip>> removed = trim(connection);
            if (!removed)
                return removed.error();
            // An empty first half marks a clip that did not exist before.
            change.rows.append({std::nullopt, clip});
            change.addRemoved(removed.value());
            return Added{clip, removed.value()};
        }

        Clip moved = existing.value().first();
        // An AI tool saving what the user already has must not move it or claim it.
        if (clip.fromMCP)
            return Added{moved, {}};
        // The stored clip keeps its id, pin, shortcut, title and image file; only its time, origin
        // and selection mark follow the new copy.
        moved.lastUsedAt = clip.lastUsedAt;
        // A clip an AI tool had saved becomes the user's own here, so from now on it counts
        // towards ownGroup instead of aiGroup.
        moved.fromMCP = false;
        moved.sourceDetail = clip.sourceDetail;
        // The old project survives a copy that names none, whereas the other source fields are
        // overwritten even with empty values.
        if (clip.project)
            moved.project = clip.project;
        moved.sourceBundleID = clip.sourceBundleID;
        moved.sourceName = clip.sourceName;
        // Copied after it was selected: a copy from now on.
        moved.isSelection = moved.isSelection && clip.isSelection;
        const Result<void> updated = connection.run(
            QStringLiteral("UPDATE clip SET lastUsedAt = ?, fromMCP = 0, sourceDetail = ?, project = ?,"
                           " sourceBundleID = ?, sourceName = ?, isSelection = ? WHERE id = ?"),
            ClipRow::formatDate(moved.lastUsedAt), moved.sourceDetail, moved.project, moved.sourceBundleID,
            moved.sourceName, moved.isSelection, moved.id);
        if (!updated)
            return updated.error();
        change.rows.append({existing.value().first(), moved});
        return Added{moved, {}};
    });
    if (!added && writtenFile)
        QFile::remove(*writtenFile);
    if (added)
        m_changes.publish(change);
    return added;
}

// The clip is read before the SQL runs, because afterwards its old state is gone. The new state is
// not read back but made by edit(), so a column added to the SQL must be added to edit() too, or
// watchers are told of a different clip than the one stored. The args fill the placeholders in
// order. For an unknown id the SQL matches no row, and the result is a success with no rows in the
// change.
template <typename... Args>
Result<void> Store::update(const QString &id, const std::function<void(Clip &)> &edit, const QString &sql,
                           const Args &...args)
{
    ClipChange change;
    const Result<void> updated = m_database->write<void>([&](Connection &connection) -> Result<void> {
        Result<std::optional<Clip>> before = storedClip(connection, id);
        if (!before)
            return before.error();
        if (Result<void> ran = connection.run(sql, args...); !ran)
            return ran;
        if (before.value()) {
            Clip after = *before.value();
            edit(after);
            change.rows.append({before.value(), after});
        }
        return {};
    });
    if (updated)
        m_changes.publish(change);
    return updated;
}

Result<void> Store::touch(const QString &id, const QDateTime &time)
{
    return update(
        id,
        [&](Clip &clip) {
            // The time goes through its stored text form and back, so the published clip has no
            // more precision than the row keeps.
            clip.lastUsedAt = ClipRow::parseDate(ClipRow::formatDate(time)).value_or(time);
            clip.fromMCP = false;
        },
        QStringLiteral("UPDATE clip SET lastUsedAt = ?, fromMCP = 0 WHERE id = ?"), ClipRow::formatDate(time), id);
}

Result<QList<Clip>> Store::setPinned(const QString &id, bool pinned)
{
    ClipChange change;
    Result<QList<Clip>> removed = m_database->write<QList<Clip>>([&](Connection &connection) -> Result<QList<Clip>> {
        Result<std::optional<Clip>> before = storedClip(connection, id);
        if (!before)
            return before.error();
        if (Result<void> updated = connection.run(QStringLiteral("UPDATE clip SET pinned = ? WHERE id = ?"), pinned, id);
            !updated)
            return updated.error();
        if (before.value()) {
            Clip after = *before.value();
            after.pinned = pinned;
            change.rows.append({before.value(), after});
        }
        // Unpinning can put the clip back into a group that is already full, so the group is cut
        // again in the same write. The clip just unpinned may be the one removed if it is the
        // least recently used.
        Result<QList<Clip>> trimmed = trim(connection);
        if (trimmed)
            change.addRemoved(trimmed.value());
        return trimmed;
    });
    if (removed)
        m_changes.publish(change);
    return removed;
}

Result<QList<Clip>> Store::remove(const QString &id)
{
    return remove(QStringList{id});
}

Result<QList<Clip>> Store::remove(const QStringList &ids)
{
    Result<QList<Clip>> removed = m_database->write<QList<Clip>>([&](Connection &connection) -> Result<QList<Clip>> {
        // The rows are read first because the caller needs them after they are gone. Ids given
        // twice match one row: for a, a and an unknown x, the result holds a once.
        Result<QList<Clip>> found = clipsOf(
            connection.statement(QStringLiteral("SELECT * FROM clip WHERE id IN (SELECT value FROM json_each(?))"),
                                 QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact))));
        if (!found)
            return found;
        if (Result<void> deleted = deleteClips(connection, found.value()); !deleted)
            return deleted.error();
        return found;
    });
    if (removed) {
        ClipChange change;
        change.addRemoved(removed.value());
        m_changes.publish(change);
    }
    return removed;
}

Result<QList<Clip>> Store::clear(bool includingPinned)
{
    Result<QList<Clip>> cleared = m_database->write<QList<Clip>>([&](Connection &connection) -> Result<QList<Clip>> {
        // The same condition serves the SELECT and the DELETE within one write, so the returned
        // list is exactly what was deleted. Only the pin protects a clip here; unlike in trim, one
        // with a shortcut goes too.
        const QString condition = includingPinned ? QString() : QStringLiteral(" WHERE pinned = 0");
        Result<QList<Clip>> doomed = clipsOf(connection.statement(u"SELECT * FROM clip" + condition));
        if (!doomed)
            return doomed;
        if (Result<void> deleted = connection.run(u"DELETE FROM clip" + condition); !deleted)
            return deleted.error();
        return doomed;
    });
    // A clear is published without listing its rows, the flag standing in for them, and not at all
    // when there was nothing to delete.
    if (cleared && !cleared.value().isEmpty())
        m_changes.publish(ClipChange{{}, true});
    return cleared;
}

Result<QList<Clip>> Store::setMaxClips(int maximum)
{
    {
        // The lock must be released before the write below: trim calls maxClips(), which takes the
        // same non-recursive mutex and would otherwise wait for itself.
        std::lock_guard lock(m_limitLock);
        // 0 and -7 both become 1, while -1 passes through as noLimit.
        m_limit = maximum == noLimit ? noLimit : std::max(1, maximum);
    }
    Result<QList<Clip>> removed = m_database->write<QList<Clip>>([this](Connection &connection) { return trim(connection); });
    if (removed) {
        ClipChange change;
        change.addRemoved(removed.value());
        m_changes.publish(change);
    }
    return removed;
}

Result<void> Store::setOCRText(const QString &id, const QString &text)
{
    return update(
        id, [&](Clip &clip) { clip.ocrText = text; }, QStringLiteral("UPDATE clip SET ocrText = ? WHERE id = ?"), text,
        id);
}

Result<void> Store::setAI(const QString &id, const QString &title, const QString &terms)
{
    return update(
        id,
        [&](Clip &clip) {
            clip.title = title;
            clip.aiTerms = terms;
        },
        QStringLiteral("UPDATE clip SET title = ?, aiTerms = ? WHERE id = ?"), title, terms, id);
}

Result<void> Store::setShortcut(const QString &id, const std::optional<QString> &shortcut)
{
    ClipChange change;
    const Result<void> set = m_database->write<void>([&](Connection &connection) -> Result<void> {
        // The clip that had the key so far loses it.
        QList<Clip> holders;
        // The key is freed before it is assigned because shortcuts are unique; the other order
        // would fail on the constraint. Without a shortcut this step is skipped, and the clip's
        // own is simply set to NULL below.
        if (shortcut) {
            // Read before the update clears the key, since afterwards the holders could not be
            // found by it. The clip itself is left out because its change is recorded separately.
            Result<QList<Clip>> found =
                clipsOf(connection.statement(QStringLiteral("SELECT * FROM clip WHERE shortcut = ? AND id != ?"), *shortcut, id));
            if (!found)
                return found.error();
            holders = found.value();
            if (Result<void> taken = connection.run(QStringLiteral("UPDATE clip SET shortcut = NULL WHERE shortcut = ?"), *shortcut);
                !taken)
                return taken;
        }
        Result<std::optional<Clip>> before = storedClip(connection, id);
        if (!before)
            return before.error();
        if (Result<void> ran = connection.run(QStringLiteral("UPDATE clip SET shortcut = ? WHERE id = ?"), shortcut, id); !ran)
            return ran;
        for (const Clip &holder : std::as_const(holders)) {
            Clip after = holder;
            after.shortcut.reset();
            change.rows.append({holder, after});
        }
        if (before.value()) {
            Clip after = *before.value();
            after.shortcut = shortcut;
            change.rows.append({before.value(), after});
        }
        return {};
    });
    if (set)
        m_changes.publish(change);
    return set;
}

ChangeWatch Store::watch(std::function<void(const ClipChange &)> onChange)
{
    return m_changes.watch(std::move(onChange));
}

Result<QList<Clip>> Store::readClips(const QString &sql, const std::function<void(Statement &)> &bind)
{
    return m_database->read<QList<Clip>>([&](Connection &connection) -> Result<QList<Clip>> {
        // If preparing fails, bind is skipped and clipsOf passes the error on. An empty bind is
        // allowed for SQL without parameters; calling it unchecked would throw.
        Result<Statement> statement = connection.prepare(sql);
        if (statement && bind)
            bind(statement.value());
        return clipsOf(std::move(statement));
    });
}

// Opens its own read; storedClip does the same lookup on the connection of a write already under
// way.
Result<std::optional<Clip>> Store::clip(const QString &id)
{
    Result<QList<Clip>> found = readClips(QStringLiteral("SELECT * FROM clip WHERE id = ?"),
                                          [&](Statement &statement) { statement.bindAll(id); });
    if (!found)
        return found.error();
    if (found.value().isEmpty())
        return std::optional<Clip>();
    return std::optional<Clip>(found.value().first());
}

Result<QList<Clip>> Store::recentOwn(int limit)
{
    // Includes pinned clips and those with shortcuts, so it covers more than ownGroup.
    return readClips(QStringLiteral("SELECT * FROM clip WHERE fromMCP = 0 ORDER BY lastUsedAt DESC LIMIT ?"),
                     [&](Statement &statement) { statement.bindAll(limit); });
}

Result<int> Store::count()
{
    return m_database->read<int>([](Connection &connection) -> Result<int> {
        const Result<qint64> rows = connection.integer(QStringLiteral("SELECT COUNT(*) FROM clip"));
        if (!rows)
            return rows.error();
        return int(rows.value());
    });
}

Result<int> Store::excess(int proposedMaximum)
{
    if (proposedMaximum == noLimit)
        return 0;
    return m_database->read<int>([&](Connection &connection) -> Result<int> {
        // Counts the same group as trim, so the answer agrees with what trimming would remove: 120
        // own clips against 100 give 20, and 80 against 100 give 0 rather than -20. AI clips do
        // not enter into it, as their cap is fixed.
        const Result<qint64> own = connection.integer(u"SELECT COUNT(*) FROM " + ownGroup);
        if (!own)
            return own.error();
        return int(std::max<qint64>(0, own.value() - proposedMaximum));
    });
}

Result<QList<Clip>> Store::pendingOCR(int limit)
{
    // Only NULL means still to be read. An image stored with an empty text counts as done and is
    // not offered again.
    return readClips(QStringLiteral("SELECT * FROM clip WHERE kind = 'image' AND ocrText IS NULL"
                                    " ORDER BY lastUsedAt DESC LIMIT ?"),
                     [&](Statement &statement) { statement.bindAll(limit); });
}

Result<QList<Clip>> Store::pendingAI(int limit)
{
    // A text of 120 characters qualifies and one of 119 does not. Images come in only once
    // setOCRText has stored some text for them, and setting a title through setAI takes a clip off
    // the list.
    return readClips(QStringLiteral("SELECT * FROM clip WHERE title IS NULL AND ("
                                    "(kind = 'text' AND length(text) >= 120) OR "
                                    "(kind = 'image' AND ocrText IS NOT NULL AND ocrText != ''))"
                                    " ORDER BY lastUsedAt DESC LIMIT ?"),
                     [&](Statement &statement) { statement.bindAll(limit); });
}

Result<QList<Clip>> Store::clipsWithShortcuts()
{
    return readClips(QStringLiteral("SELECT * FROM clip WHERE shortcut IS NOT NULL"));
}

// Belongs after the deleting write has succeeded: files removed earlier could not be restored by a
// rollback, leaving rows that name missing images.
void Store::removeFiles(const QList<Clip> &clips) const
{
    for (const Clip &clip : clips) {
        if (const std::optional<QString> path = imagePath(clip))
            QFile::remove(*path);
    }
}

std::optional<QString> Store::imagePath(const Clip &clip) const
{
    // A missing name is treated like an empty one. "a.png" gives a path in the blob folder, while
    // "../a.png" is turned down for its slash.
    const QString name = clip.imageFile.value_or(QString());
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/'))
        return std::nullopt;
    return m_blobs + u'/' + name;
}

Result<QByteArray> Store::imageBytes(const Clip &clip) const
{
    const std::optional<QString> path = imagePath(clip);
    if (!path)
        return Error{u"the clip has no image file"_qs};
    return RegularFile::readInFolder(*path, m_blobs, maxImageBytes);
}
