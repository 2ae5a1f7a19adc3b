/*
 * Keeps the list, the sidebar counts and the selection in step with the query and the store. Store
 * changes arrive through the watch at apply(), which while shown updates the counts, then the
 * list, then drops selected ids no longer listed, and last emits clipsChanged(). While hidden,
 * changes only set m_stale, and setShown(true) catches up through reload(). setSearch() and
 * setTag() both end in setQuery().
 */
#include "LibraryModel.h"

#include "core/Log.h"

#include <algorithm>

LibraryModel::LibraryModel(Store &store, QObject *parent) : QObject(parent), m_store(store), m_list(store)
{
    m_list.setWholeClip([this](const Clip &shown) { return whole(shown); });
    m_watch = m_store.watch([this](const ClipChange &change) { apply(change); });
}

void LibraryModel::setQuery(const Store::Query &query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    // The query is stored and announced even while hidden; the list keeps its old one until
    // reload() hands it m_query.
    if (!m_shown) {
        m_stale = true;
        return;
    }
    m_list.setQuery(m_query);
    // Comes before clipsChanged(), so its listeners find only listed ids in the selection.
    keepListedSelection();
    emit clipsChanged();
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

void LibraryModel::setShown(bool shown)
{
    // Has to be set before reload(), which while hidden would only mark the state stale again.
    m_shown = shown;
    if (shown && m_stale)
        reload();
}

void LibraryModel::reload()
{
    if (!m_shown) {
        m_stale = true;
        return;
    }
    m_stale = false;
    m_list.setQuery(m_query);
    readCounts();
    keepListedSelection();
    emit clipsChanged();
}

void LibraryModel::apply(const ClipChange &change)
{
    if (!m_shown) {
        m_stale = true;
        return;
    }
    if (change.reset) {
        reload();
        return;
    }
    // The counts cover the whole history, so they are stepped whatever the query. The list may
    // refuse the change, as it does for a search, and then reads its rows again.
    countChange(change);
    if (!m_list.apply(change))
        m_list.reload();
    keepListedSelection();
    emit clipsChanged();
}

// Steps the counts from the rows' before and after states without reading the store. A clip moving
// from project A, where it was the only one, to a new project B takes A from 1 to 0 and adds B at
// 1. The work is done on copies, so countsChanged() is emitted only when the result differs.
void LibraryModel::countChange(const ClipChange &change)
{
    QList<Store::SourceApp> apps = m_apps;
    QList<Store::ProjectCount> projects = m_projects;
    auto count = [&](const Clip &clip, int step) {
        if (clip.sourceBundleID) {
            auto app = std::find_if(apps.begin(), apps.end(),
                                    [&](const Store::SourceApp &a) { return a.bundleID == *clip.sourceBundleID; });
            if (app == apps.end())
                app = apps.insert(apps.end(), Store::SourceApp{*clip.sourceBundleID, {}, 0});
            app->count += step;
            // Keeps the name that sorts last, so a clip without a name can't blank one already
            // known.
            if (step > 0)
                app->name = std::max(app->name, clip.sourceName.value_or(QString()));
        }
        if (clip.project && !clip.project->isEmpty()) {
            auto project = std::find_if(projects.begin(), projects.end(),
                                        [&](const Store::ProjectCount &p) { return p.name == *clip.project; });
            if (project == projects.end())
                project = projects.insert(projects.end(), Store::ProjectCount{*clip.project, 0});
            project->count += step;
        }
    };
    for (const ClipChange::Row &row : change.rows) {
        if (row.before)
            count(*row.before, -1);
        if (row.after)
            count(*row.after, 1);
    }
    // Waits until all rows are counted: an entry may fall to 0 at a row's before and return to 1
    // at its after, and removing it in between would lose the app's name.
    apps.removeIf([](const Store::SourceApp &app) { return app.count <= 0; });
    projects.removeIf([](const Store::ProjectCount &project) { return project.count <= 0; });
    // In the order the store lists them: the most clips first, then by id or name.
    std::sort(apps.begin(), apps.end(), [](const auto &a, const auto &b) {
        return a.count != b.count ? a.count > b.count : a.bundleID < b.bundleID;
    });
    std::sort(projects.begin(), projects.end(), [](const auto &a, const auto &b) {
        return a.count != b.count ? a.count > b.count : a.name < b.name;
    });
    if (apps == m_apps && projects == m_projects)
        return;
    m_apps = apps;
    m_projects = projects;
    emit countsChanged();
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

void LibraryModel::keepListedSelection()
{
    if (m_selection.isEmpty())
        return;
    // Ids are only ever dropped here, so an equal set means nothing changed and no signal is due.
    const QSet<QString> listed = m_list.listed(m_selection);
    if (listed == m_selection)
        return;
    m_selection = listed;
    emit selectionChanged();
}

void LibraryModel::setTerminal(bool open, const QList<VelvixLink::Agent> &agents)
{
    if (open != m_velvixOpen || agents != m_agents) {
        m_velvixOpen = open;
        m_agents = agents;
        emit terminalChanged();
    }
    // Stands outside the comparison above, so a project filter is dropped even when the terminal
    // was already known to be closed.
    if (!open && m_query.project) {
        Store::Query query = m_query;
        query.project.reset();
        setQuery(query);
    }
}

void LibraryModel::setSelection(const QSet<QString> &ids)
{
    // Filtered before comparing, so asking for unlisted ids alone while nothing is selected emits
    // nothing.
    const QSet<QString> listed = m_list.listed(ids);
    if (listed == m_selection)
        return;
    m_selection = listed;
    emit selectionChanged();
}

QList<Clip> LibraryModel::selectedClips() const
{
    QList<Clip> selected;
    // A QSet has no order, hence the sort below. whole() looks clips up by id, so a clip with just
    // that field is enough; those gone or unreadable are left out.
    for (const QString &id : m_selection) {
        Clip shown;
        shown.id = id;
        if (const std::optional<Clip> clip = whole(shown))
            selected.append(*clip);
    }
    std::sort(selected.begin(), selected.end(),
              [](const Clip &a, const Clip &b) { return ListKey::of(a).precedes(ListKey::of(b)); });
    return selected;
}

std::optional<Clip> LibraryModel::whole(const Clip &shown) const
{
    // Two kinds of absence: a failed read is logged, a clip no longer stored is not. The caller
    // gets an empty optional for both.
    const Result<std::optional<Clip>> stored = m_store.clip(shown.id);
    if (!stored) {
        Log::write(u"clip: " + stored.error().text);
        return std::nullopt;
    }
    return stored.value();
}

QString LibraryModel::emptyText() const
{
    if (m_list.rowCount() > 0)
        return {};
    return m_query.search.isEmpty() ? tr("Nothing here yet") : tr("No clips match");
}

void LibraryModel::confirm(const LibraryActions &actions) const
{
    // Decides by the clips actually read, not the ids selected: with two selected and one gone
    // from the store, the other is pasted. Nothing happens when none is left or the callback isn't
    // set.
    const QList<Clip> selected = selectedClips();
    if (selected.size() == 1 && actions.paste)
        actions.paste(selected.first());
    else if (selected.size() >= 2 && actions.queue)
        actions.queue(selected);
}
