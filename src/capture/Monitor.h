#pragma once

#include "core/SerialQueue.h"
#include "store/Store.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

namespace platform {
class ClipboardReader;
class Pasteboard;
class Workspace;
} // namespace platform

// Turns clipboard changes into clips: looks when the clipboard reports a change (or polls
// the change count every 0.5 s where it reports none), skips ignored apps, marked content
// and its own writes, reads files, else an image, else text, and adds the clip to the
// store. Main thread only, apart from the reading: another program's content is read on
// the monitor's own worker, so an owner that never answers cannot stall the app.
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
    // Back on the main thread with what the worker read.
    void received(qint64 count, const std::optional<QString> &appName, const Reading &reading);
    // PNG bytes of the offered image, none when there is no usable one; an error when the
    // owner did not answer.
    Result<std::optional<QByteArray>> pngData(const QStringList &types) const;
    // A copy read from the clipboard and not in the store yet.
    struct Copy {
        qint64 count = 0;
        Clip clip;
        std::optional<QByteArray> imageBytes;
        std::optional<QString> appName;
        bool logged = false; // its wait is in the log already
    };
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
    SerialQueue m_worker; // last: joined before the members its tasks use go away
};
