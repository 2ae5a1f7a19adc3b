#include "IslandModel.h"

#include "core/Log.h"

#include <algorithm>

IslandModel::IslandModel(Store &store, QObject *parent) : QObject(parent), m_store(store)
{
    m_observation = m_store.observe(Store::recentRequest(rowCount), [this](const Result<QList<Clip>> &recent) {
        if (!recent) {
            Log::write(u"recent clips: " + recent.error().text);
            return;
        }
        m_recent = recent.value();
        refresh();
    });
}

template <typename T>
void IslandModel::assign(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    emit stateChanged();
}

void IslandModel::setExpanded(bool expanded) { assign(m_expanded, expanded); }
void IslandModel::setHasNotch(bool hasNotch) { assign(m_hasNotch, hasNotch); }
void IslandModel::setNotchHeight(qreal height) { assign(m_notchHeight, height); }
void IslandModel::setCanPaste(bool canPaste) { assign(m_canPaste, canPaste); }
void IslandModel::setKeyboard(bool keyboard) { assign(m_keyboard, keyboard); }
void IslandModel::setQueued(int queued) { assign(m_queued, queued); }
void IslandModel::setAgents(const QList<VelvixLink::Agent> &agents) { assign(m_agents, agents); }

void IslandModel::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit stateChanged();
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
    return end > start;
}

void IslandModel::setSelection(int selection)
{
    if (selection == m_selection)
        return;
    m_selection = selection;
    emit selectionChanged();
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
    setSelection(((m_selection + step) % count + count) % count);
}

void IslandModel::refresh()
{
    if (isSearching()) {
        // The query as typed: a trailing space ends the last word's prefix match.
        const Result<QList<Clip>> found = m_store.search(m_query, rowCount);
        m_clips = found ? found.value() : QList<Clip>();
    } else {
        m_clips = m_recent;
    }
    emit clipsChanged();
    setSelection(std::max(0, std::min(m_selection, int(m_clips.size()) - 1)));
}
