#pragma once

#include "FilterTag.h"
#include "LibraryActions.h"
#include "store/Store.h"
#include "terminal/VelvixLink.h"

#include <QObject>
#include <QSet>

// What the Library shows: the query (sidebar choice and search text), up to 1,000 clips it
// lists, the source apps and terminal projects with their counts, the terminal's agents and
// the list's selection. Plain state with signals, no window. The listing is an observation
// of the store, so the list and counts stay current after every commit of this process, also
// while the window is hidden; the app calls observe() again after another process changed
// the history. Main thread only.
class LibraryModel : public QObject {
    Q_OBJECT
public:
    // Starts observing the store; the first listing arrives at once.
    explicit LibraryModel(Store &store, QObject *parent = nullptr);

    Store &store() const { return m_store; }

    const Store::Query &query() const { return m_query; }
    // A query different in any field lists anew (the counts, being the whole history's, stay).
    void setQuery(const Store::Query &query);
    void setSearch(const QString &text);
    FilterTag tag() const { return FilterTag::of(m_query); }
    void setTag(const FilterTag &tag);

    // Lists the query's clips and reads the counts again, and keeps doing so after every
    // write of this process. A failed listing is logged and keeps the list as it was.
    void observe();

    const QList<Clip> &clips() const { return m_clips; }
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
    // The selected clips in list order.
    QList<Clip> selectedClips() const;

    // The text over an empty list: "Nothing here yet" without search text, else "No clips
    // match"; empty while clips are listed.
    QString emptyText() const;

    // Return in the window: one selected clip is pasted, two or more are queued.
    void confirm(const LibraryActions &actions) const;

signals:
    void queryChanged();
    void clipsChanged();
    void countsChanged();
    void terminalChanged();
    void selectionChanged();

private:
    void take(const QList<Clip> &clips);
    void readCounts();

    Store &m_store;
    Store::Query m_query;
    QList<Clip> m_clips;
    QList<Store::SourceApp> m_apps;
    QList<Store::ProjectCount> m_projects;
    QList<VelvixLink::Agent> m_agents;
    bool m_velvixOpen = false;
    bool m_countsCurrent = false; // while a new query is listed for the first time
    QSet<QString> m_selection;
    Observation m_observation;
};
