#pragma once

#include "Clip.h"
#include "ClipChange.h"
#include "Database.h"
#include "WordSearch.h"
#include "core/Result.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// The clip history of one process: the database connection and the folder of image files.
// Every operation may be called from any thread; the connection runs them one at a time.
// Deleting operations return the removed clips: pass them to removeFiles() afterwards.
class Store {
public:
    // A listing request of the Library and the AI tools.
    struct Query {
        enum class Filter { all, pinned, text, links, images, screenshots, files, selections };

        Filter filter = Filter::all;
        std::optional<QString> app;     // only clips whose sourceBundleID is this
        std::optional<QString> project; // only clips of this project
        QString search;                 // typed words; empty: no word filter
        int limit = 1000;
        int offset = 0;                 // rows skipped before the first one listed
        bool pinnedFirst = true;
        // When above 0, texts (and text found in images) are read only up to this many
        // characters and rich text not at all: enough for a listing, and a huge clip costs
        // no more there than a small one.
        int preview = 0;

        bool operator==(const Query &) const = default;

        // The SQL condition on "clip" that keeps the filter's clips; empty for all.
        static QString condition(Filter filter);
        // "All", "Pinned", ... : the raw value, which is also the label.
        static QString label(Filter filter);
        // Every filter in the order the Library offers them.
        static QList<Filter> filters();
    };

    struct Added {
        Clip clip;             // the inserted clip, or the existing one moved up
        QList<Clip> removed;   // trimmed by this add
    };

    struct SourceApp {
        QString bundleID;
        QString name; // the greatest of its names in text order; empty when none
        int count = 0;
        bool operator==(const SourceApp &) const = default;
    };

    struct ProjectCount {
        QString name;
        int count = 0;
        bool operator==(const ProjectCount &) const = default;
    };

    // The largest image file an image clip may have (25 MiB, as captured).
    static constexpr qsizetype maxImageBytes = 26214400;

    // The most AI-saved clips kept by trimming.
    static constexpr int aiClipCap = 200;

    // A limit of the user's own clips that keeps them all.
    static constexpr int noLimit = -1;

    // Whether the error is another connection holding the database past the busy timeout:
    // the same operation may well succeed later.
    static bool isBusy(const Error &error);

    // The data folder (SNIPWELL_DATA_DIR, else ~/.local/share/Snipwell).
    static QString defaultDirectory();

    // Creates the folder and its "blobs" folder, opens "snipwell.sqlite" (busy timeout 5 s)
    // and brings its schema up to date. maxClips: how many of the user's own unpinned clips
    // to keep, or noLimit. Every failure comes back with its text.
    static Result<std::unique_ptr<Store>> open(const QString &directory, int maxClips);

    QString blobsDirectory() const { return m_blobs; }
    // The clip's image file in the blob folder; none when the clip names no file, or a name
    // that is not a plain file name (a stored name never leads outside the folder).
    std::optional<QString> imagePath(const Clip &clip) const;
    // The bytes of the clip's image file, at most maxImageBytes, read without the store's
    // lock (any thread, a worker's included). An error when the clip names no file or the
    // file is not a regular file in the blob folder (a link, a FIFO, a device), is larger or
    // cannot be read: opening never blocks and nothing is read past the bound.
    Result<QByteArray> imageBytes(const Clip &clip) const;
    int maxClips() const;

    // Writing operations: one transaction each; a failure changes nothing.
    Result<Added> add(Clip clip, const std::optional<QByteArray> &imageBytes);
    Result<void> touch(const QString &id, const QDateTime &time);
    Result<QList<Clip>> setPinned(const QString &id, bool pinned);
    Result<QList<Clip>> remove(const QString &id);
    // Removes all the clips in one transaction (observers hear of it once): all of them or,
    // on a failure, none. Unknown ids are skipped.
    Result<QList<Clip>> remove(const QStringList &ids);
    Result<QList<Clip>> clear(bool includingPinned);
    // A maximum below one keeps one clip, except noLimit.
    Result<QList<Clip>> setMaxClips(int maximum);
    Result<void> setOCRText(const QString &id, const QString &text);
    Result<void> setAI(const QString &id, const QString &title, const QString &terms);
    Result<void> setShortcut(const QString &id, const std::optional<QString> &shortcut);
    // Replaces a text clip's text (its hash and search words follow) and drops its rich forms,
    // title and terms. When another clip has that text already, that clip goes and the edited
    // one takes its pin, its shortcut (when it has none) and its later use. Refused for text
    // without anything visible, for other kinds and for an unknown id. The clip as saved.
    Result<Clip> editText(const QString &id, const QString &text);
    // A text clip the user typed, from no app; the same text as a clip already there moves
    // that one up, as a copy does. Refused for text without anything visible.
    Result<Added> addTyped(const QString &text, const QDateTime &now);

    // Reading operations.
    Result<std::optional<Clip>> clip(const QString &id);
    Result<QList<Clip>> recentOwn(int limit);
    Result<int> count();
    // How many clips a limit of proposedMaximum (or noLimit) would remove now.
    Result<int> excess(int proposedMaximum);
    Result<QList<Clip>> pendingOCR(int limit);
    Result<QList<Clip>> pendingAI(int limit);
    Result<QList<Clip>> clipsWithShortcuts();

    // Deletes the image files of the clips; files that cannot be deleted are skipped.
    void removeFiles(const QList<Clip> &clips) const;

    // Searching and listing. With words, rows come pinned first (unless the query says
    // otherwise), then by last use, then the later saved first.
    Result<QList<Clip>> recent(int limit);
    // The first clips the words match; with no words, the latest clips.
    Result<QList<Clip>> search(const QString &text, int limit);
    Result<QList<Clip>> list(const Query &query);
    Result<QList<SourceApp>> sourceApps();
    Result<QList<ProjectCount>> projects();

    // Tells the watcher what each commit of this store changed (on the main thread, after the
    // commit), until the returned handle is released. Commits of other processes are not seen.
    ChangeWatch watch(std::function<void(const ClipChange &)> onChange);

    // The full-text pattern for typed words: each token as a prefix term, all required.
    // None when the text has no token.
    static std::optional<QString> wordPattern(const QString &text);

    // How searches choose their way through the full-text index (see WordSearch). For tests;
    // every choice lists the same rows.
    void setSearchLimits(const WordSearch::Limits &limits);

private:
    friend class ClipPages;

    Store(std::unique_ptr<Database> database, QString blobs, int maxClips);

    Result<QList<Clip>> trim(Connection &connection);
    Result<QList<Clip>> fetch(Connection &connection, const Query &query) const;
    // The query's filter, app and project as conditions on "clip", in the query's order.
    static WordSearch::Listing listing(const Query &query, bool tiesById);
    WordSearch::Limits searchLimits() const;
    Result<QList<Clip>> readClips(const QString &sql, const std::function<void(Statement &)> &bind = {});
    // Runs the statement (which changes the clip's row) in one write and tells the watchers
    // of the clip before and after; edit() changes the clip as the statement changes the row.
    template <typename... Args>
    Result<void> update(const QString &id, const std::function<void(Clip &)> &edit, const QString &sql,
                        const Args &...args);

    mutable std::mutex m_limitLock;
    int m_limit;
    WordSearch::Limits m_searchLimits;
    std::unique_ptr<Database> m_database;
    QString m_blobs;
    ChangeHub m_changes;
};
