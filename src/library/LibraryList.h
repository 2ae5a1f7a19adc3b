#pragma once

#include "store/ClipPages.h"
#include "ui/ClipListModel.h"

#include <QHash>

// The Library's list over the whole history: as many rows as the listing has, read a page
// at a time as the view draws them (the page after or before one held, else the page at its
// place from the nearer end) and held in a bounded cache, so the first and the oldest of
// 100,000 clips are both one page away. A listing with words is counted only up to a cap,
// raised while the view scrolls to its end (a short word start matches most of the history).
// A change of the store moves, inserts or removes just the rows it touched. Main thread only.
class LibraryList : public ClipListModel {
    Q_OBJECT
public:
    static constexpr int pageSize = 64;
    static constexpr int cachedPages = 32;
    static constexpr int countStep = 1000;

    LibraryList(Store &store, QObject *parent = nullptr);

    // Lists the query anew (a reset).
    void setQuery(const Store::Query &query);
    // Reads the count again and drops the held pages (a reset).
    void reload();
    // Applies a change of the store row by row. False when the listing cannot tell which
    // clips it holds (a search): the caller reloads.
    bool apply(const ClipChange &change);
    // True while apply() moves rows: a selection Qt reports meanwhile pairs old rows with the
    // new history, so views take it from the model's selection once the rows are in place.
    bool isApplying() const { return m_applying; }

    // The row of the clip, when listed.
    std::optional<int> rowOf(const Clip &clip) const;
    // Of the ids, those the listing holds.
    QSet<QString> listed(const QSet<QString> &ids) const;

    Clip clipAt(int row) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    const QList<Clip> &page(int index) const;
    void count(int cap);

    Store &m_store;
    ClipPages m_pages;
    int m_count = 0;
    int m_cap = 0;      // the count stopped there: there may be more rows (0: counted all)
    bool m_more = false;
    bool m_applying = false;
    mutable QHash<int, QList<Clip>> m_cache;
    mutable QList<int> m_recent; // page indexes, the last used last
};
