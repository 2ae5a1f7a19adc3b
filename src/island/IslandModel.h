#pragma once

#include "store/ClipPages.h"
#include "terminal/VelvixLink.h"

#include <QObject>

// What the open island shows: the search query, its clips (the nine latest, pinned first,
// or up to fifty matches of the query, of which nine are in view at a time), the keyboard
// selection, the paste queue's length and the terminal agents a clip may be sent to. Plain
// state with signals, no window. The nine latest are read once and then kept by the store's
// change descriptions (a clip added, moved or removed moves just that row; only a row
// leaving a full list reads the list again); the app asks for them again after another
// process changed the history.
//
// The clips are previews: a text (and text read in an image) holds at most previewLength
// characters and no rich text, so a clip of megabytes costs the island no more than a
// short one. whole() reads a clip as stored, for whatever hands the clip on.
// Main thread only.
class IslandModel : public QObject {
    Q_OBJECT
public:
    static constexpr int rowCount = 9;
    static constexpr int searchLimit = 50;
    static constexpr int previewLength = ClipPages::previewLength;

    // Reads the store's nine latest clips and follows its changes.
    explicit IslandModel(Store &store, QObject *parent = nullptr);

    Store &store() const { return m_store; }

    bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    bool hasNotch() const { return m_hasNotch; }
    void setHasNotch(bool hasNotch);
    qreal notchHeight() const { return m_notchHeight; }
    void setNotchHeight(qreal height);
    // Whether a pick pastes (else it only copies); set on every opening.
    bool canPaste() const { return m_canPaste; }
    void setCanPaste(bool canPaste);
    // Whether the island holds the keyboard.
    bool keyboard() const { return m_keyboard; }
    void setKeyboard(bool keyboard);
    int queued() const { return m_queued; }
    void setQueued(int queued);
    const QList<VelvixLink::Agent> &agents() const { return m_agents; }
    void setAgents(const QList<VelvixLink::Agent> &agents);
    // What the clip just removed reads like while it can be brought back; empty otherwise.
    const QString &removed() const { return m_removed; }
    void setRemoved(const QString &removed);
    // A short line telling what a pick did where it could not paste; empty otherwise.
    const QString &notice() const { return m_notice; }
    void setNotice(const QString &notice);

    const QString &query() const { return m_query; }
    // A different text resets the selection to the first row and refreshes the rows.
    void setQuery(const QString &query);
    // The query without spaces and tabs at its ends is not empty (line breaks count).
    bool isSearching() const;

    const QList<Clip> &clips() const { return m_clips; }
    int selection() const { return m_selection; }
    void setSelection(int selection);
    // The clip at the selection; none when the list is empty.
    std::optional<Clip> selectedClip() const;
    // Moves the selection by step, wrapping around at both ends; nothing on an empty list.
    // The rows in view follow the selection.
    void moveSelection(int step);

    // The first of the (at most nine) rows in view; Ctrl+1 picks it.
    int firstShown() const { return m_firstShown; }
    void setFirstShown(int row);
    // The clip in view at the place (0 for the first row in view); none past the rows.
    std::optional<Clip> shownClip(int place) const;

    // The clip as stored, whole (the rows hold previews); none when it is gone.
    std::optional<Clip> whole(const Clip &shown) const;

    // The nine latest read again (after another process changed the history), then refresh().
    void reload();
    // The rows anew: the query's matches while searching, else the nine latest; the
    // selection kept within the rows.
    void refresh();

signals:
    // expanded, notch, canPaste, keyboard, queued, agents, removed, notice or the query changed.
    void stateChanged();
    // The rows were read anew (they may be the same clips).
    void clipsChanged();
    void selectionChanged();
    // The rows in view moved.
    void firstShownChanged();

private:
    template <typename T>
    void assign(T &field, const T &value);
    void showSelection();
    void setRecent(const Result<QList<Clip>> &recent);
    void apply(const ClipChange &change);

    Store &m_store;
    bool m_expanded = false;
    qreal m_notchHeight = 32;
    bool m_hasNotch = true;
    bool m_canPaste = false;
    bool m_keyboard = false;
    QString m_query;
    QList<Clip> m_clips;
    int m_selection = 0;
    int m_firstShown = 0;
    int m_queued = 0;
    QList<VelvixLink::Agent> m_agents;
    QString m_removed;
    QString m_notice;
    QList<Clip> m_recent;
    bool m_searchStale = false; // the history changed while closed with a search
    ChangeWatch m_watch;
};
