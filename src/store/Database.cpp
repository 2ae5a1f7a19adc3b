#include "Database.h"

#include <sqlite3.h>

namespace {

Error errorOf(sqlite3 *db)
{
    return Error{QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_errcode(db)};
}

const QString ledgerTable = QStringLiteral("migration_ledger");

// Puts the connection's file in WAL mode with full syncs.
// Another process using a rollback-journal file at that moment keeps it in that mode (it
// still works) until a later open finds it alone.
Result<void> switchToWriteAheadLog(sqlite3 *db)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return errorOf(db);
    }
    const int stepped = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (stepped != SQLITE_ROW && stepped != SQLITE_BUSY && stepped != SQLITE_LOCKED)
        return errorOf(db);
    if (sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK)
        return errorOf(db);
    return {};
}

} // namespace

Result<Statement> StatementCache::statement(sqlite3 *db, const QString &sql)
{
    const auto cached = m_statements.constFind(sql);
    if (cached != m_statements.cend() && !(*cached)->lent)
        return Statement(db, *cached);
    // The same SQL already in use (a nested query of one unit of work) gets its own copy.
    const bool keep = cached == m_statements.cend();
    Result<std::shared_ptr<PreparedStatement>> compiled = Statement::compile(db, sql, keep);
    if (!compiled)
        return compiled.error();
    if (keep)
        m_statements.insert(sql, compiled.value());
    return Statement(db, std::move(compiled).value());
}

Result<void> Connection::execute(const QString &sql) const
{
    char *message = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        Error error{QString::fromUtf8(message ? message : sqlite3_errmsg(m_db)), sqlite3_errcode(m_db)};
        sqlite3_free(message);
        return error;
    }
    return {};
}

Observation::Observation(std::shared_ptr<State> state, std::function<void(const std::shared_ptr<State> &)> release)
    : m_state(std::move(state)), m_release(std::move(release))
{
}

Observation &Observation::operator=(Observation &&other) noexcept
{
    if (this != &other) {
        reset();
        m_state = std::move(other.m_state);
        m_release = std::move(other.m_release);
    }
    return *this;
}

Observation::~Observation()
{
    reset();
}

void Observation::reset()
{
    if (!m_state)
        return;
    // Deliveries already queued on the main thread check this flag and are dropped.
    m_state->active = false;
    m_release(m_state);
    m_state.reset();
}

Database::Database(sqlite3 *db) : m_db(db)
{
    sqlite3_update_hook(m_db, &Database::noteChange, this);
}

Database::~Database()
{
    m_statements = StatementCache();
    sqlite3_close_v2(m_db);
}

Result<std::unique_ptr<Database>> Database::open(const QString &path, int busyTimeoutMs)
{
    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
        Error error = db ? errorOf(db) : Error{QStringLiteral("out of memory"), SQLITE_NOMEM};
        sqlite3_close_v2(db);
        return error;
    }
    sqlite3_busy_timeout(db, busyTimeoutMs);
    sqlite3_extended_result_codes(db, 0);
    // A page cache of up to 8 MiB (filled only as pages are read) instead of SQLite's
    // 2 MiB: searches that meet long clips walk their overflow pages, and with the small
    // cache every such search went back to the file.
    sqlite3_exec(db, "PRAGMA cache_size = -8192", nullptr, nullptr, nullptr);
    // Write-ahead logging: readers (the Library, another process's search) never hold up a
    // capture, and a commit appends to the log with one sync instead of syncing a journal
    // and the file. FULL syncs the log at every commit, so a copy once saved survives a
    // power loss. The mode is kept in the file: one made with a rollback journal switches
    // here, the first time it is opened while no other connection is using it.
    if (Result<void> switched = switchToWriteAheadLog(db); !switched) {
        sqlite3_close_v2(db);
        return switched.error();
    }
    return std::unique_ptr<Database>(new Database(db));
}

void Database::noteChange(void *self, int, const char *, const char *table, long long)
{
    static_cast<Database *>(self)->m_changedTables.insert(QString::fromUtf8(table));
}

Result<void> Database::transaction(Access access, const std::function<Result<void>(Connection &)> &work)
{
    std::lock_guard lock(m_mutex);
    Connection connection(m_db, m_statements);
    m_changedTables.clear();
    // A write takes the write lock up front, so two processes never deadlock upgrading
    // read locks; the busy timeout applies while waiting for it.
    if (Result<void> begun = connection.execute(access == Access::write ? QStringLiteral("BEGIN IMMEDIATE")
                                                                        : QStringLiteral("BEGIN"));
        !begun)
        return begun;
    Result<void> outcome = work(connection);
    if (outcome)
        outcome = connection.execute(QStringLiteral("COMMIT"));
    if (!outcome) {
        if (!sqlite3_get_autocommit(m_db))
            (void)connection.execute(QStringLiteral("ROLLBACK"));
        m_changedTables.clear();
        return outcome;
    }
    deliverToObservers();
    return {};
}

void Database::deliverToObservers()
{
    if (m_changedTables.isEmpty())
        return;
    const QSet<QString> changed = std::exchange(m_changedTables, {});
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    Connection connection(m_db, m_statements);
    for (const auto &observer : std::as_const(m_observers)) {
        if (!observer->tables.intersects(changed))
            continue;
        std::function<void()> deliver = observer->refresh(connection);
        QMetaObject::invokeMethod(
            app,
            [observer, deliver = std::move(deliver)] {
                if (observer->active)
                    deliver();
            },
            Qt::QueuedConnection);
    }
}

Result<void> Database::migrate(const QList<Migration> &steps)
{
    const Result<void> ledger = write<void>([](Connection &connection) {
        return connection.execute(u"CREATE TABLE IF NOT EXISTS " + ledgerTable +
                                  u" (identifier TEXT NOT NULL PRIMARY KEY)");
    });
    if (!ledger)
        return ledger;

    for (const Migration &step : steps) {
        // The check runs inside the step's own write transaction, so a second process
        // opening the same fresh folder at the same moment finds the step done and skips it.
        const Result<void> applied = write<void>([&](Connection &connection) -> Result<void> {
            Result<Statement> lookup =
                connection.prepare(u"SELECT 1 FROM " + ledgerTable + u" WHERE identifier = ?");
            if (!lookup)
                return lookup.error();
            lookup.value().bindAll(step.name);
            const Result<bool> found = lookup.value().step();
            if (!found)
                return found.error();
            if (found.value())
                return {};
            if (Result<void> changed = step.apply(connection); !changed)
                return changed;
            Result<Statement> record = connection.prepare(u"INSERT INTO " + ledgerTable + u" (identifier) VALUES (?)");
            if (!record)
                return record.error();
            return record.value().bindAll(step.name).run();
        });
        if (!applied)
            return applied;
    }
    return {};
}
