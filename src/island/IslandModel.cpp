/*
 * Keeps two lists, the latest clips and the rows on show, the second taken from the first or from
 * a store search. A store change goes through apply(), which patches the latest list or reads it
 * again, and setRecent() then passes it on to refresh() unless a closed island still holds a
 * search. A new query goes to refresh() directly. The rows are replaced only there, with the view
 * and the selection brought back within them.
 */
#include "IslandModel.h"

#include "core/Log.h"
#include "store/ClipPages.h"

#include <algorithm>

namespace {

Store::Query previews(const QString &search, int limit)
{
    Store::Query query;
    query.search = search;
    query.limit = limit;
    query.preview = IslandModel::previewLength;
    return query;
}

// The clip as the island's rows hold it (see Store::Query::preview).
Clip preview(Clip clip)
{
    auto cut = [](std::optional<QString> &text) {
        if (text && text->size() > IslandModel::previewLength)
            text->truncate(IslandModel::previewLength);
    };
    cut(clip.text);
    cut(clip.ocrText);
    clip.rtf.reset();
    clip.html.reset();
    return clip;
}

} // namespace

IslandModel::IslandModel(Store &store, QObject *parent) : QObject(parent), m_store(store)
{
    m_watch = m_store.watch([this](const ClipChange &change) { apply(change); });
    reload();
}

void IslandModel::apply(const ClipChange &change)
{
    if (change.reset) {
        reload();
        return;
    }
    QList<Clip> recent = m_recent;
    // Taken before the changes are applied. Nine rows that lose one may leave out a tenth clip of
    // the store, while five rows that lose one were the whole history and need no new read.
    const bool full = recent.size() >= rowCount;
    for (const ClipChange::Row &row : change.rows) {
        const QString id = row.before ? row.before->id : row.after->id;
        // Taken out even when the clip stays, so an updated clip is not listed twice and finds its
        // place by its new key.
        recent.removeIf([&](const Clip &clip) { return clip.id == id; });
        if (!row.after)
            continue;
        const ListKey key = ListKey::of(*row.after);
        // The first clip the new one goes before; with none, the place is the end and the clip is
        // appended.
        const auto place = std::find_if(recent.begin(), recent.end(),
                                        [&](const Clip &clip) { return key.precedes(ListKey::of(clip)); });
        recent.insert(place, preview(*row.after));
    }
    // A row that left a full list makes room for one this list never held.
    if (full && recent.size() < rowCount) {
        reload();
        return;
    }
    // A new clip ranked tenth is cut off again here, which leaves the list equal to m_recent, so
    // nothing is refreshed.
    if (recent.size() > rowCount)
        recent.resize(rowCount);
    if (recent != m_recent)
        setRecent(recent);
}

void IslandModel::setRecent(const Result<QList<Clip>> &recent)
{
    // A failed read leaves the previous rows standing.
    if (!recent) {
        Log::write(u"recent clips: " + recent.error().text);
        return;
    }
    m_recent = recent.value();
    // A closed island keeps the last search until it opens (which clears it): running that
    // search again for every copy would make each capture pay for it.
    if (isSearching() && !m_expanded) {
        m_searchStale = true;
        return;
    }
    refresh();
}

void IslandModel::reload()
{
    setRecent(ClipPages(m_store, Store::Query()).after(std::nullopt, rowCount));
}

std::optional<Clip> IslandModel::whole(const Clip &shown) const
{
    const Result<std::optional<Clip>> stored = m_store.clip(shown.id);
    // To the caller a failed read looks the same as a clip that is gone; only the log tells them
    // apart.
    if (!stored) {
        Log::write(u"clip: " + stored.error().text);
        return std::nullopt;
    }
    return stored.value();
}

template <typename T>
void IslandModel::assign(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    emit stateChanged();
}

void IslandModel::setExpanded(bool expanded)
{
    assign(m_expanded, expanded);
    // Comes after stateChanged: if a listener has changed the query by then, setQuery() has
    // already refreshed the rows and cleared the flag, and the old search is not run.
    if (m_expanded && m_searchStale)
        refresh();
}
void IslandModel::setHasNotch(bool hasNotch) { assign(m_hasNotch, hasNotch); }
void IslandModel::setNotchHeight(qreal height) { assign(m_notchHeight, height); }
void IslandModel::setCanPaste(bool canPaste) { assign(m_canPaste, canPaste); }
void IslandModel::setKeyboard(bool keyboard) { assign(m_keyboard, keyboard); }
void IslandModel::setQueued(int queued) { assign(m_queued, queued); }
void IslandModel::setAgents(const QList<VelvixLink::Agent> &agents) { assign(m_agents, agents); }
void IslandModel::setRemoved(const QString &removed) { assign(m_removed, removed); }
void IslandModel::setNotice(const QString &notice) { assign(m_notice, notice); }

void IslandModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit stateChanged();
    // Reset before the rows change, because refresh() only clamps the selection and would keep the
    // old row number among the new matches.
    setSelection(0);
    refresh();
}

bool IslandModel::isSearching() const
{
    // Only spaces and tabs are blank here: a pasted line break is something typed.
    qsizetype start = 0;
    qsizetype end = m_query.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(m_query.at(start)))
        ++start;
    while (end > start && blank(m_query.at(end - 1)))
        --end;
    // For a query of three spaces, start reaches 3 and meets end, so the latest clips stay on
    // show; for " a " they stop at 1 and 2, which counts as a search.
    return end > start;
}

void IslandModel::setSelection(int selection)
{
    if (selection == m_selection)
        return;
    m_selection = selection;
    showSelection();
    emit selectionChanged();
}

void IslandModel::setFirstShown(int row)
{
    // With 50 matches the last possible first row is 41, showing rows 41 to 49; with nine or fewer
    // it is 0.
    const int last = std::max(0, int(m_clips.size()) - rowCount);
    row = std::clamp(row, 0, last);
    if (row == m_firstShown)
        return;
    m_firstShown = row;
    emit firstShownChanged();
}

void IslandModel::showSelection()
{
    if (m_selection < m_firstShown)
        setFirstShown(m_selection);
    else if (m_selection >= m_firstShown + rowCount)
        setFirstShown(m_selection - rowCount + 1);
}

std::optional<Clip> IslandModel::shownClip(int place) const
{
    const int row = m_firstShown + place;
    if (place < 0 || place >= rowCount || row >= m_clips.size())
        return std::nullopt;
    return m_clips.at(row);
}

std::optional<Clip> IslandModel::selectedClip() const
{
    if (m_selection < 0 || m_selection >= m_clips.size())
        return std::nullopt;
    return m_clips.at(m_selection);
}

void IslandModel::moveSelection(int step)
{
    const int count = int(m_clips.size());
    if (count == 0)
        return;
    // The remainder of a negative number is negative in C++, so count is added before the second
    // one: from row 0 of 5, a step of -1 gives -1, then 4.
    setSelection(((m_selection + step) % count + count) % count);
}

void IslandModel::refresh()
{
    m_searchStale = false;
    if (isSearching()) {
        // The query as typed: a trailing space ends the last word's prefix match.
        const Result<QList<Clip>> found = m_store.list(previews(m_query, searchLimit));
        // A failed search shows no rows instead of leaving those of an earlier query.
        m_clips = found ? found.value() : QList<Clip>();
    } else {
        m_clips = m_recent;
    }
    setFirstShown(m_firstShown); // kept within the rows
    emit clipsChanged();
    // On an empty list the inner minimum is -1 and the selection becomes 0, for which
    // selectedClip() returns nothing.
    setSelection(std::max(0, std::min(m_selection, int(m_clips.size()) - 1)));
    // Needed although setSelection() does this too: that returns early when the selection is
    // unchanged, yet the view may have moved above.
    showSelection();
}
