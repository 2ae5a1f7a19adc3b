#pragma once

#include "core/SerialQueue.h"
#include "platform/Workspace.h"
#include "store/Store.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

namespace platform {
class ClipboardReader;
class Pasteboard;
} // namespace platform

// Turns clipboard changes into clips: looks when the clipboard reports a change (or polls
// the change count every 0.5 s where it reports none), skips ignored apps, marked content
// and its own writes, reads files, else an image, else text, and adds the clip to the
// store. Main thread only, apart from the reading: another program's content is read on
// the monitor's own worker, so an owner that never answers cannot stall the app.
// With "Also keep text you select with the mouse" on, a selection is kept the same way once
// it has stayed unchanged for selectionSettleMs with no mouse button held (where the reader
// can tell), unless the clipboard holds the same text; it is saved marked as a selection.
class Monitor : public QObject {
    Q_OBJECT
public:
    // Types whose presence marks content that must not be kept (transient, concealed,
    // generated, a password manager's own).
    static const QStringList skipTypes;

    // The largest PNG kept as an image clip: 25 MiB.
    static constexpr qsizetype maxImageBytes = 26214400;
    // The largest text kept (as UTF-8): a larger copy is skipped. It bounds the memory a copy
    // costs and keeps every listing of the history quick.
    static constexpr qsizetype maxTextBytes = 10 * 1024 * 1024;
    // How often the change count is looked at where the clipboard reports no changes.
    static constexpr int pollIntervalMs = 500;
    // How long a selection must stay unchanged before it is read: a drag changes it with
    // every character.
    static constexpr int selectionSettleMs = 1000;
    // How soon a settled selection is looked at again while a mouse button is held (or the
    // look before is still reading).
    static constexpr int buttonHeldRetryMs = 200;

    // What one change yields: a clip with its image bytes, or why there is none (the log
    // text after "change N: ").
    struct Reading {
        std::optional<Clip> clip;
        std::optional<QByteArray> imageBytes;
        QString skipped;
    };

    Monitor(platform::Pasteboard &pasteboard, platform::ClipboardReader &reader, platform::Workspace &workspace,
            Store &store, QObject *parent = nullptr);
    // Makes a last try at copies still waiting for a busy history (at quit), and logs the
    // ones that could not be saved.
    ~Monitor() override;

    // Called with each newly saved clip (not with clips that only moved up).
    void setOnSaved(std::function<void(const Clip &)> onSaved) { m_onSaved = std::move(onSaved); }

    // Watches the clipboard for the life of the object.
    void start();
    // Also watches the text selected with the mouse, read through the reader given (which
    // must outlive the monitor), while the preference is on.
    void watchSelections(platform::ClipboardReader &selectionReader);

    // Whether a selection is waiting to settle or being read.
    bool isSelectionPending() const { return m_selectionTimer.isActive() || m_readingSelection; }

    // One look: when the change count moved since the last look, the content is read on the
    // worker and saved back on the main thread. A change while a read is in progress is
    // looked at when it ends.
    void tick();

    // Whether a change is being read now.
    bool isReading() const { return m_reading; }

    // Puts the clip on the clipboard without it being captured again, and marks it used.
    void write(const Clip &clip);

    // Puts the clip on the clipboard again without it being captured again or marked used
    // (the clipboard lost it, not the user picked it).
    void putBack(const Clip &clip);

    // Puts content back exactly as another program offered it (MIME type → bytes), without
    // it being captured again; the clipboard goes on holding the same clip.
    void writeFormats(const QMap<QString, QByteArray> &formats);

    // The clip the clipboard holds, when its content is in the history (saved, moved up or
    // written back by this app). None while a change is read, and when the content was not
    // kept (an ignored app, content marked secret, nothing readable).
    std::optional<QString> heldClipId() const { return m_held; }

    // Reads the clipboard's content as a clip, or says why none can be made. Blocks on the
    // clipboard's owner: worker thread only.
    Reading read(const std::optional<QString> &appId, const std::optional<QString> &appName) const;

    // The most copies kept while the database is held by another process.
    static constexpr qsizetype maxWaitingCopies = 50;

signals:
    // A change was read and dealt with (saved, skipped, or waiting for a busy history).
    void changeHandled();

private:
    // What one look at a settled selection found (on the worker).
    struct SelectionLook {
        bool buttonHeld = false;
        Reading reading;
        std::optional<QString> appName;
    };

    // Back on the main thread with what the worker read.
    void received(qint64 count, const std::optional<QString> &appName, const Reading &reading);
    // Content of the given reader as a clip: the source app, the ignore list, then read().
    // Worker thread only.
    Reading readSource(platform::ClipboardReader &reader, const std::optional<platform::RunningApp> &focused,
                       const QStringList &ignoredApps, std::optional<QString> *appName) const;
    Reading readFrom(platform::ClipboardReader &reader, const std::optional<QString> &appId,
                     const std::optional<QString> &appName) const;
    // The settled selection, read on the worker unless a button is still held.
    void lookAtSelection();
    SelectionLook readSelection(const std::optional<platform::RunningApp> &focused, const QStringList &ignoredApps) const;
    void receivedSelection(const SelectionLook &look);
    // PNG bytes of the offered image, none when there is no usable one; an error when the
    // owner did not answer.
    Result<std::optional<QByteArray>> pngData(platform::ClipboardReader &reader, const QStringList &types) const;
    // A copy read from the clipboard and not in the store yet.
    struct Copy {
        qint64 count = 0;
        Clip clip;
        std::optional<QByteArray> imageBytes;
        std::optional<QString> appName;
        bool logged = false; // its wait is in the log already
        bool selection = false; // from the mouse selection, not the clipboard
    };
    // The log line of a copy: "change N: …", or "selection: …" for the mouse selection.
    static QString copyLine(const Copy &copy, const QString &what);
    // Queues the copy behind any still waiting, then saves what it can.
    void save(Copy copy);
    // Saves the waiting copies in order; while another process holds the database the rest
    // stay queued and are tried again on a timer, so no copy is lost to a long read.
    void saveWaiting();

    platform::Pasteboard &m_pasteboard;
    platform::ClipboardReader &m_reader;
    platform::Workspace &m_workspace;
    Store &m_store;
    qint64 m_last;
    qint64 m_ownChange = -1;
    std::optional<QString> m_held;
    bool m_reading = false;
    bool m_lookAgain = false;
    QTimer m_timer;
    QList<Copy> m_waiting;
    QTimer m_retryTimer;
    std::function<void(const Clip &)> m_onSaved;
    platform::ClipboardReader *m_selectionReader = nullptr;
    QTimer m_selectionTimer;
    bool m_readingSelection = false;
    QString m_lastSelectionHash; // the selection kept last, not kept again while it stays
    SerialQueue m_worker; // last: joined before the members its tasks use go away
};
