#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// A compiled SQLite statement with its column names; finalised when the last owner lets go.
struct PreparedStatement {
    PreparedStatement(sqlite3_stmt *stmt);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;

    sqlite3_stmt *const stmt;
    QHash<QByteArray, int> columns;
    bool lent = false; // in use by a Statement right now
};

// One use of a prepared statement: parameters are bound by position (1-based) and columns of
// the current row read by name. Going out of scope resets the statement for its next use.
class Statement {
public:
    Statement(sqlite3 *db, std::shared_ptr<PreparedStatement> prepared);
    Statement(Statement &&other) noexcept = default;
    Statement &operator=(Statement &&) = delete;
    Statement(const Statement &) = delete;
    ~Statement();

    // Compiles sql on the connection, or returns the error. persistent: kept for many uses.
    static Result<std::shared_ptr<PreparedStatement>> compile(sqlite3 *db, const QString &sql, bool persistent);

    Statement &bind(int index, std::nullptr_t);
    Statement &bind(int index, qint64 value);
    Statement &bind(int index, int value) { return bind(index, qint64(value)); }
    Statement &bind(int index, bool value) { return bind(index, qint64(value ? 1 : 0)); }
    Statement &bind(int index, const QString &value);
    Statement &bind(int index, const QByteArray &value);
    template <typename T>
    Statement &bind(int index, const std::optional<T> &value)
    {
        return value ? bind(index, *value) : bind(index, nullptr);
    }

    // Binds every argument in order, from parameter 1.
    template <typename... Args>
    Statement &bindAll(const Args &...args)
    {
        int index = 0;
        (bind(++index, args), ...);
        return *this;
    }

    // Advances to the next row: true when there is one, false when the statement is done.
    Result<bool> step();

    // Runs the statement to its end, ignoring any rows.
    Result<void> run();

    // Runs the statement to its end, handing each row to the visitor.
    Result<void> forEachRow(const std::function<void(const Statement &row)> &visit);

    // Columns of the current row, by name. A column the statement does not have reads as NULL.
    bool isNull(const char *column) const;
    qint64 integer(const char *column) const;
    std::optional<qint64> optionalInteger(const char *column) const;
    QString text(const char *column) const;
    std::optional<QString> optionalText(const char *column) const;
    std::optional<QByteArray> optionalBlob(const char *column) const;

    // The column by position (0-based), for single-column queries.
    qint64 integerAt(int index) const;
    QString textAt(int index) const;

private:
    int columnIndex(const char *column) const;
    Error lastError() const;

    sqlite3 *m_db = nullptr;
    std::shared_ptr<PreparedStatement> m_prepared;
    sqlite3_stmt *m_stmt = nullptr;
};
