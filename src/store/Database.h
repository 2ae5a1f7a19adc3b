#pragma once

#include "Statement.h"
#include "core/Result.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>

struct sqlite3;

// Compiled statements kept for reuse, by their SQL text. Used under the database's lock.
class StatementCache {
public:
    // A statement for sql: the cached one when it is free, else a freshly compiled one.
    Result<Statement> statement(sqlite3 *db, const QString &sql);

private:
    QHash<QString, std::shared_ptr<PreparedStatement>> m_statements;
};

// What a unit of work sees of the connection while it holds it.
class Connection {
public:
    Connection(sqlite3 *db, StatementCache &cache) : m_db(db), m_cache(cache) {}

    Result<Statement> prepare(const QString &sql) const { return m_cache.statement(m_db, sql); }

    // Prepares sql with the arguments bound in order from parameter 1.
    template <typename... Args>
    Result<Statement> statement(const QString &sql, const Args &...args) const
    {
        Result<Statement> prepared = prepare(sql);
        if (prepared)
            prepared.value().bindAll(args...);
        return prepared;
    }

    // Runs one statement with its arguments to the end.
    template <typename... Args>
    Result<void> run(const QString &sql, const Args &...args) const
    {
        Result<Statement> prepared = statement(sql, args...);
        if (!prepared)
            return prepared.error();
        return prepared.value().run();
    }

    // The first column of the first row as an integer (0 when there is no row).
    template <typename... Args>
    Result<qint64> integer(const QString &sql, const Args &...args) const
    {
        Result<Statement> prepared = statement(sql, args...);
        if (!prepared)
            return prepared.error();
        const Result<bool> row = prepared.value().step();
        if (!row)
            return row.error();
        return row.value() ? prepared.value().integerAt(0) : 0;
    }

    // Runs one or more parameterless statements (schema changes).
    Result<void> execute(const QString &sql) const;

private:
    sqlite3 *m_db;
    StatementCache &m_cache;
};

// One named schema step; each runs once per database, in its own transaction.
struct Migration {
    QString name;
    std::function<Result<void>(Connection &)> apply;
};

// Keeps an observation running; releasing it stops the deliveries, including any already
// queued. Must not outlive its Database.
class Observation {
public:
    struct State;

    Observation() = default;
    Observation(std::shared_ptr<State> state, std::function<void(const std::shared_ptr<State> &)> release);
    Observation(Observation &&other) noexcept = default;
    Observation &operator=(Observation &&other) noexcept;
    Observation(const Observation &) = delete;
    ~Observation();

private:
    void reset();

    std::shared_ptr<State> m_state;
    std::function<void(const std::shared_ptr<State> &)> m_release;
};

struct Observation::State {
    QSet<QString> tables;
    // Runs the tracked query on the connection; returns the delivery to make on the main thread.
    std::function<std::function<void()>(Connection &)> refresh;
    std::atomic<bool> active{true};
};

// The thin SQLite layer: one connection, used by one unit of work at a time from any thread.
// Writes run in one transaction each (rolled back when the work fails); after each commit,
// observations of the changed tables get fresh results on the main thread.
class Database {
public:
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens (creating) the database file. A statement that finds the file locked by another
    // connection retries for up to busyTimeoutMs before failing with SQLITE_BUSY.
    static Result<std::unique_ptr<Database>> open(const QString &path, int busyTimeoutMs);

    // Runs the work in one write transaction and returns its result. A failing work, or a
    // failing commit, rolls everything back and returns the error.
    template <typename T>
    Result<T> write(const std::function<Result<T>(Connection &)> &work)
    {
        return run<T>(Access::write, work);
    }

    // Runs the work in one read transaction (a consistent view across its statements).
    template <typename T>
    Result<T> read(const std::function<Result<T>(Connection &)> &work)
    {
        return run<T>(Access::read, work);
    }

    // Applies, in order, the steps whose names the ledger does not list yet.
    Result<void> migrate(const QList<Migration> &steps);

    // Runs fetch now and hands its result to onResult on the calling thread; then again after
    // every commit of this connection that changed one of the tables, delivering on the main
    // thread. Commits of other processes are not seen.
    template <typename T>
    Observation observe(const QSet<QString> &tables, std::function<Result<T>(Connection &)> fetch,
                        std::function<void(const Result<T> &)> onResult)
    {
        auto state = std::make_shared<Observation::State>();
        state->tables = tables;
        state->refresh = [fetch, onResult](Connection &connection) -> std::function<void()> {
            auto result = std::make_shared<Result<T>>(fetch(connection));
            return [onResult, result] { onResult(*result); };
        };
        std::function<void()> first;
        {
            std::lock_guard lock(m_mutex);
            Connection connection(m_db, m_statements);
            first = state->refresh(connection);
            m_observers.append(state);
        }
        first();
        return Observation(state, [this](const std::shared_ptr<Observation::State> &released) {
            std::lock_guard lock(m_mutex);
            m_observers.removeOne(released);
        });
    }

private:
    enum class Access { read, write };

    explicit Database(sqlite3 *db);

    template <typename T>
    Result<T> run(Access access, const std::function<Result<T>(Connection &)> &work)
    {
        if constexpr (std::is_void_v<T>) {
            return transaction(access, work);
        } else {
            std::optional<Result<T>> output;
            const Result<void> outcome = transaction(access, [&](Connection &connection) -> Result<void> {
                Result<T> result = work(connection);
                if (!result)
                    return result.error();
                output.emplace(std::move(result));
                return {};
            });
            if (!outcome)
                return outcome.error();
            return std::move(*output);
        }
    }

    Result<void> transaction(Access access, const std::function<Result<void>(Connection &)> &work);
    void deliverToObservers();
    static void noteChange(void *self, int operation, const char *database, const char *table, long long rowid);

    std::mutex m_mutex;
    sqlite3 *m_db;
    StatementCache m_statements;
    QSet<QString> m_changedTables;
    QList<std::shared_ptr<Observation::State>> m_observers;
};
