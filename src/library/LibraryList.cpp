#include "LibraryList.h"

#include "core/Log.h"

#include <algorithm>

LibraryList::LibraryList(Store &store, QObject *parent)
    : ClipListModel(store.blobsDirectory(), parent), m_store(store), m_pages(store, {})
{
}

void LibraryList::setQuery(const Store::Query &query)
{
    m_pages = ClipPages(m_store, query);
    reload();
}

void LibraryList::reload()
{
    beginResetModel();
    m_cache.clear();
    m_recent.clear();
    // Without words the listing's own indexes count it; with words only the start is counted.
    count(m_pages.searches() ? countStep : 0);
    endResetModel();
}

void LibraryList::count(int cap)
{
    const Result<int> counted = m_pages.count(cap);
    if (!counted)
        Log::write(u"library: " + counted.error().text);
    m_count = counted ? counted.value() : 0;
    m_cap = cap;
    m_more = cap > 0 && m_count >= cap;
}

int LibraryList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_count;
}

bool LibraryList::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_more;
}

void LibraryList::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    const int before = m_count;
    const Result<int> counted = m_pages.count(m_cap + countStep);
    if (!counted || counted.value() <= before) {
        m_more = false;
        return;
    }
    beginInsertRows({}, before, counted.value() - 1);
    m_count = counted.value();
    m_cap += countStep;
    m_more = m_count >= m_cap;
    endInsertRows();
}

const QList<Clip> &LibraryList::page(int index) const
{
    if (const auto held = m_cache.constFind(index); held != m_cache.cend()) {
        m_recent.removeOne(index);
        m_recent.append(index);
        return *held;
    }
    const int first = index * pageSize;
    const int end = std::min(first + pageSize, m_count);
    Result<QList<Clip>> rows = QList<Clip>();
    // A neighbour held gives the page by its seam; otherwise the nearer end gives its place.
    if (const auto above = m_cache.constFind(index - 1); above != m_cache.cend() && !above->isEmpty())
        rows = m_pages.after(ListKey::of(above->last()), end - first);
    else if (const auto below = m_cache.constFind(index + 1); below != m_cache.cend() && !below->isEmpty())
        rows = m_pages.before(ListKey::of(below->first()), end - first);
    else if (first <= m_count - end)
        rows = m_pages.at(first, end - first, false);
    else
        rows = m_pages.at(m_count - end, end - first, true);
    if (!rows)
        Log::write(u"library: " + rows.error().text);
    if (m_cache.size() >= cachedPages && !m_recent.isEmpty())
        m_cache.remove(m_recent.takeFirst());
    m_recent.append(index);
    return *m_cache.insert(index, rows ? rows.value() : QList<Clip>());
}

Clip LibraryList::clipAt(int row) const
{
    const QList<Clip> &rows = page(row / pageSize);
    // A page read short (the history changed under it) shows nothing rather than a wrong row.
    return row % pageSize < rows.size() ? rows.at(row % pageSize) : Clip();
}

std::optional<int> LibraryList::rowOf(const Clip &clip) const
{
    if (listed({clip.id}).isEmpty())
        return std::nullopt;
    const Result<int> before = m_pages.countBefore(ListKey::of(clip));
    return before ? std::optional<int>(before.value()) : std::nullopt;
}

QSet<QString> LibraryList::listed(const QSet<QString> &ids) const
{
    const Result<QSet<QString>> found = m_pages.listed(ids);
    return found ? found.value() : QSet<QString>();
}

bool LibraryList::apply(const ClipChange &change)
{
    if (change.reset || m_more)
        return false;
    // Rows that leave the list (and moved rows, which leave and come back), then rows that
    // join it. Positions are counted in the store as it is now, less the rows joining and
    // plus the rows leaving that precede the row in question.
    QList<ListKey> leaving, joining;
    QList<Clip> joined;
    for (const ClipChange::Row &row : change.rows) {
        const std::optional<bool> was = row.before ? m_pages.lists(*row.before) : std::optional<bool>(false);
        const std::optional<bool> is = row.after ? m_pages.lists(*row.after) : std::optional<bool>(false);
        if (!was || !is)
            return false;
        if (*was)
            leaving.append(ListKey::of(*row.before));
        if (*is) {
            joining.append(ListKey::of(*row.after));
            joined.append(*row.after);
        }
    }
    if (leaving.isEmpty() && joining.isEmpty())
        return true;
    auto precedingIn = [](const QList<ListKey> &keys, const ListKey &key) {
        return int(std::count_if(keys.begin(), keys.end(), [&](const ListKey &other) { return other.precedes(key); }));
    };
    QList<int> gone;
    for (const ListKey &key : std::as_const(leaving)) {
        const Result<int> now = m_pages.countBefore(key);
        if (!now)
            return false;
        gone.append(now.value() - precedingIn(joining, key) + precedingIn(leaving, key));
    }
    QList<int> placed;
    for (const ListKey &key : std::as_const(joining)) {
        const Result<int> now = m_pages.countBefore(key);
        if (!now)
            return false;
        placed.append(now.value());
    }
    // Held pages are placed by row number, which these changes shift.
    m_cache.clear();
    m_recent.clear();
    m_applying = true;
    std::sort(gone.begin(), gone.end(), std::greater<>());
    for (const int row : std::as_const(gone)) {
        beginRemoveRows({}, row, row);
        --m_count;
        endRemoveRows();
    }
    std::sort(placed.begin(), placed.end());
    for (const int row : std::as_const(placed)) {
        beginInsertRows({}, row, row);
        ++m_count;
        endInsertRows();
    }
    m_applying = false;
    // A view may have read rows while the count still lagged behind the store (a page read
    // then comes out short): drop those pages once the count is right.
    m_cache.clear();
    m_recent.clear();
    return true;
}
