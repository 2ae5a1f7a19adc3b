#pragma once

#include "Store.h"

#include <QSet>

#include <optional>

// Where a clip stands in every list: pinned clips first, then the latest used, then by id,
// so no two clips ever tie and a page can start right after any row.
struct ListKey {
    bool pinned = false;
    QDateTime lastUsedAt;
    QString id;

    static ListKey of(const Clip &clip);
    // Whether a row with this key is listed before one with the other.
    bool precedes(const ListKey &other) const;
    bool operator==(const ListKey &) const = default;
};

// The rows of one listing (a query's filter, app, project and words; its limit and offset
// are not used), read a page at a time in list order, and its size. Rows are previews: texts
// up to previewLength characters and no rich text, whatever the clip holds. Reads go through
// the store's connection, from any thread.
class ClipPages {
public:
    static constexpr int previewLength = 2000;

    ClipPages(Store &store, const Store::Query &query);

    // Up to limit rows listed after the key's row (none: from the first row).
    Result<QList<Clip>> after(const std::optional<ListKey> &key, int limit) const;
    // Up to limit rows listed before the key's row, in list order.
    Result<QList<Clip>> before(const ListKey &key, int limit) const;
    // Up to limit rows from the row at offset (0: the first; fromEnd: offset counts back from
    // the last row and the page ends at that row), in list order.
    Result<QList<Clip>> at(int offset, int limit, bool fromEnd) const;

    // The number of rows, counted up to cap and no further (a short word start matches most
    // of the history: counting every match is what a keystroke would wait for).
    Result<int> count(int cap) const;
    // The number of rows listed before the key's row.
    Result<int> countBefore(const ListKey &key) const;

    // Of the ids, those of clips the listing holds.
    Result<QSet<QString>> listed(const QSet<QString> &ids) const;
    // Whether the listing is narrowed by words.
    bool searches() const { return m_pattern.has_value(); }

    // Whether the clip is one of the rows; none when only the database can tell (words
    // are searched in its full-text index).
    std::optional<bool> lists(const Clip &clip) const;

private:
    Result<QList<Clip>> rows(const QString &keyCondition, const QString &order, const std::optional<ListKey> &key, int limit,
                             int offset, bool reversed) const;
    Result<int> countWhere(const QString &keyCondition, const std::optional<ListKey> &key, int cap) const;
    // With words: rows from offset to offset + limit of the range (from its end: counted back
    // from its last row, in list order), and how many of the range's rows match up to cap.
    Result<QList<Clip>> found(const WordSearch::Range &range, bool fromEnd, int offset, int limit) const;
    Result<int> foundCount(const WordSearch::Range &range, int cap) const;
    static WordSearch::Key searchKey(const ListKey &key);
    void bindQuery(Statement &statement, int &parameter) const;

    Store *m_store;
    Store::Query m_query;
    std::optional<QString> m_pattern;
    WordSearch::Listing m_listing;
    QString m_conditions; // " WHERE …" or empty, without the words; the listing's values are bound first
};
