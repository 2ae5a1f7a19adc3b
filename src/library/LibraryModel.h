#pragma once

#include "FilterTag.h"
#include "LibraryActions.h"
#include "LibraryList.h"
#include "store/Store.h"
#include "terminal/VelvixLink.h"

#include <QObject>
#include <QSet>

// What the Library shows: the query (sidebar choice and search text), the list of its clips
// over the whole history (LibraryList), the source apps and terminal projects with their
// counts, the terminal's agents and the list's selection. Plain state with signals, no
// window. While shown, the list and counts follow the store's changes row by row; while
// hidden, a change only marks them stale and the next showing reads them anew, so a capture
// never waits for a window nobody looks at. Main thread only.
class LibraryModel : public QObject {
    Q_OBJECT
public:
    // Hidden: nothing is read until the first setShown(true).
    explicit LibraryModel(Store &store, QObject *parent = nullptr);

    Store &store() const { return m_store; }
    LibraryList &list() { return m_list; }
    const LibraryList &list() const { return m_list; }

    const Store::Query &query() const { return m_query; }
    // A query different in any field lists anew (the counts, being the whole history's, stay).
    void setQuery(const Store::Query &query);
    void setSearch(const QString &text);
    FilterTag tag() const { return FilterTag::of(m_query); }
    void setTag(const FilterTag &tag);

    bool isShown() const { return m_shown; }
    // Showing reads the list and counts anew when a change came while hidden.
    void setShown(bool shown);
    // Whether a change came while hidden that the next showing still has to read.
    bool isStale() const { return m_stale; }
    // The list and counts read anew (after another process changed the history): now while
    // shown, else at the next showing.
    void reload();

    // Empty when a read of the counts failed: that sidebar section is then not shown.
    const QList<Store::SourceApp> &apps() const { return m_apps; }
    const QList<Store::ProjectCount> &projects() const { return m_projects; }

    bool velvixOpen() const { return m_velvixOpen; }
    const QList<VelvixLink::Agent> &agents() const { return m_agents; }
    // What an opening found out about the terminal; while it is not running (or the link is
    // off) a project filter is dropped.
    void setTerminal(bool open, const QList<VelvixLink::Agent> &agents);

    // Ids of the selected clips; only ids of listed clips are kept.
    const QSet<QString> &selection() const { return m_selection; }
    void setSelection(const QSet<QString> &ids);
    // The selected clips whole (the rows hold previews), in list order.
    QList<Clip> selectedClips() const;
    // The clip as stored, whole; none when it is gone.
    std::optional<Clip> whole(const Clip &shown) const;

    // The text over an empty list: "Nothing here yet" without search text, else "No clips
    // match"; empty while clips are listed.
    QString emptyText() const;

    // Return in the window: one selected clip is pasted, two or more are queued.
    void confirm(const LibraryActions &actions) const;

signals:
    void queryChanged();
    // The rows changed (the list model said which).
    void clipsChanged();
    void countsChanged();
    void terminalChanged();
    void selectionChanged();

private:
    void apply(const ClipChange &change);
    void countChange(const ClipChange &change);
    void readCounts();
    void keepListedSelection();

    Store &m_store;
    Store::Query m_query;
    LibraryList m_list;
    QList<Store::SourceApp> m_apps;
    QList<Store::ProjectCount> m_projects;
    QList<VelvixLink::Agent> m_agents;
    bool m_velvixOpen = false;
    bool m_shown = false;
    bool m_stale = true;
    QSet<QString> m_selection;
    ChangeWatch m_watch;
};
