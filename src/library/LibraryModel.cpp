#include "LibraryModel.h"

#include "core/Log.h"

LibraryModel::LibraryModel(Store &store, QObject *parent) : QObject(parent), m_store(store)
{
    observe();
}

void LibraryModel::setQuery(const Store::Query &query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    // The counts are the whole history's: a new query does not change them.
    m_countsCurrent = true;
    observe();
    m_countsCurrent = false;
}

void LibraryModel::setSearch(const QString &text)
{
    Store::Query query = m_query;
    query.search = text;
    setQuery(query);
}

void LibraryModel::setTag(const FilterTag &tag)
{
    setQuery(tag.appliedTo(m_query));
}

void LibraryModel::observe()
{
    // The new observation replaces the old one, which stops delivering.
    m_observation = m_store.observe(Store::request(m_query), [this](const Result<QList<Clip>> &clips) {
        if (!clips) {
            Log::write(u"library: " + clips.error().text);
            return;
        }
        take(clips.value());
    });
}

void LibraryModel::take(const QList<Clip> &clips)
{
    if (clips != m_clips) {
        m_clips = clips;
        emit clipsChanged();
    }
    QSet<QString> listed;
    for (const Clip &clip : m_clips) {
        if (m_selection.contains(clip.id))
            listed.insert(clip.id);
    }
    if (listed != m_selection) {
        m_selection = listed;
        emit selectionChanged();
    }
    if (!m_countsCurrent)
        readCounts();
}

void LibraryModel::readCounts()
{
    const Result<QList<Store::SourceApp>> apps = m_store.sourceApps();
    const Result<QList<Store::ProjectCount>> projects = m_store.projects();
    const QList<Store::SourceApp> newApps = apps ? apps.value() : QList<Store::SourceApp>();
    const QList<Store::ProjectCount> newProjects = projects ? projects.value() : QList<Store::ProjectCount>();
    if (newApps == m_apps && newProjects == m_projects)
        return;
    m_apps = newApps;
    m_projects = newProjects;
    emit countsChanged();
}

void LibraryModel::setTerminal(bool open, const QList<VelvixLink::Agent> &agents)
{
    if (open != m_velvixOpen || agents != m_agents) {
        m_velvixOpen = open;
        m_agents = agents;
        emit terminalChanged();
    }
    if (!open && m_query.project) {
        Store::Query query = m_query;
        query.project.reset();
        setQuery(query);
    }
}

void LibraryModel::setSelection(const QSet<QString> &ids)
{
    QSet<QString> listed;
    for (const Clip &clip : m_clips) {
        if (ids.contains(clip.id))
            listed.insert(clip.id);
    }
    if (listed == m_selection)
        return;
    m_selection = listed;
    emit selectionChanged();
}

QList<Clip> LibraryModel::selectedClips() const
{
    QList<Clip> selected;
    for (const Clip &clip : m_clips) {
        if (m_selection.contains(clip.id))
            selected.append(clip);
    }
    return selected;
}

QString LibraryModel::emptyText() const
{
    if (!m_clips.isEmpty())
        return {};
    return m_query.search.isEmpty() ? tr("Nothing here yet") : tr("No clips match");
}

void LibraryModel::confirm(const LibraryActions &actions) const
{
    const QList<Clip> selected = selectedClips();
    if (selected.size() == 1 && actions.paste)
        actions.paste(selected.first());
    else if (selected.size() >= 2 && actions.queue)
        actions.queue(selected);
}
