#pragma once

#include "Clip.h"
#include "Database.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// The rows of a listing that match typed words, read without gathering every match first: a
// short word start ("t") matches most of the history, and neither the full match set nor a
// walk of the whole list may stand between a keystroke and its first rows.
//
// It takes one of three ways, which all give the same rows:
// - few matches: the full-text index lists them all and they are put in list order;
// - many matches: the listing is walked in its order a chunk at a time, the full-text index
//   is asked which rows of the chunk match (a stretch of rowids at a time), and the walk stops
//   once enough have matched;
// - otherwise (a walk that finds too few matches within its bounds, or word starts longer than
//   the prefix indexes, where each question to the index costs as much as the whole set): the
//   listing is walked against the full set of matches, as before the prefix indexes.
//
// Used inside one read of the database: it holds the connection, not the store.
class WordSearch {
public:
    // How many matches count as few, and how far a walk may go before it gives up: rows
    // walked, questions to the index, matches read from it. The defaults suit histories of
    // any size; tests change them to make each way run.
    struct Limits {
        int fewMatches = 1000;
        int walkRows = 8192;
        int walkLookups = 48;
        int walkMatches = 4096;
        bool operator==(const Limits &) const = default;
    };

    // A listing: its conditions on "clip" and their values, and its order. The order is
    // pinned clips first (unless not pinnedFirst), then the latest used, then ties by id
    // (tiesById) or else by rowid, all descending.
    struct Listing {
        QStringList conditions; // SQL over "clip"; their "?"s take the values in order
        QStringList values;
        bool pinnedFirst = true;
        bool tiesById = true;
    };

    // A row's place in a listing's order. The rowid is read only when ties go by rowid.
    struct Key {
        bool pinned = false;
        QString lastUsedAt; // as stored
        QString id;
        qint64 rowid = 0;
    };

    // The rows listed after `after` and before `before` (either may be open).
    struct Range {
        std::optional<Key> after;
        std::optional<Key> before;
    };

    // pattern: the full-text pattern of the typed words (Store::wordPattern).
    WordSearch(const Connection &connection, Listing listing, const QString &pattern, Limits limits);

    // The rowids of the first `count` matching rows of the range in list order, or of its last
    // `count` rows (fromEnd), then from the last row upwards.
    Result<QList<qint64>> rows(const Range &range, bool fromEnd, int count);

    // How many rows of the range match, counted up to cap and no further (0: no cap).
    Result<int> count(const Range &range, int cap);

    enum class Way { few, walk, set };
    // The way the calls so far took (a walk that gave up took the set); none when the index
    // alone answered them.
    std::optional<Way> taken() const { return m_way; }

    // The clips of the rowids in the rowids' order, with the given columns of "clip" (SQL).
    static Result<QList<Clip>> read(const Connection &connection, const QString &columns, const QList<qint64> &rowids);

    // The longest word start the full-text index keeps a prefix index for, in characters (the
    // schema's step "v11").
    static constexpr int longestIndexedPrefix = 3;

    // Whether every word start of the pattern is short enough for a prefix index.
    static bool startsAreIndexed(const QString &pattern);

private:
    using Value = std::variant<qint64, QString>;
    // SQL and the values of its "?"s in order.
    struct Query {
        QString sql;
        QList<Value> values;
        bool filtered = false; // sql has its WHERE already
        // ANDs the condition to the query's own.
        void add(const QString &condition, const QList<Value> &conditionValues = {});
    };
    Result<Way> way();
    Result<Statement> prepare(const Query &query) const;
    // The listing's conditions and the range's bounds, ANDed to whatever the query holds.
    void narrow(Query &query, const Range &range) const;
    QStringList keyColumns() const;
    QString order(bool reversed) const;
    QList<Value> keyValues(const Key &key) const;
    Result<QList<Key>> keys(Query query);
    // The walk: the rowids of up to `count` matching rows; none when it gave up.
    Result<std::optional<QList<qint64>>> walk(Range range, bool fromEnd, int count);
    // Of the rows, the rowids the words match; none when that would ask the index too often.
    Result<std::optional<QList<qint64>>> matching(const QList<Key> &rows);
    Result<int> integer(const Query &query) const;
    // The few matches (all of them), with the given columns of "clip", unordered.
    Query fewMatches(const QString &columns) const;

    const Connection &m_connection;
    Listing m_listing;
    QString m_pattern;
    bool m_indexedStarts;
    Limits m_limits;
    std::optional<Way> m_way;
    QList<qint64> m_matches; // every match, when they are few
    int m_lookups = 0;
    qint64 m_matchesRead = 0;
};
