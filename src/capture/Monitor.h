#pragma once

#include "store/Store.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

namespace platform {
class Pasteboard;
class Workspace;
} // namespace platform

// Turns clipboard changes into clips: polls the change count every 0.5 s (and looks at once
// when the clipboard reports a change), skips ignored apps, marked content and its own
// writes, reads files, else an image, else text, and adds the clip to the store. Main
// thread only.
class Monitor : public QObject {
    Q_OBJECT
public:
    // Types whose presence marks content that must not be kept (transient, concealed,
    // generated, a password manager's own).
    static const QStringList skipTypes;

    // The largest PNG kept as an image clip: 25 MiB.
    static constexpr qsizetype maxImageBytes = 26214400;

    Monitor(platform::Pasteboard &pasteboard, platform::Workspace &workspace, Store &store, QObject *parent = nullptr);
    // Makes a last try at copies still waiting for a busy history (at quit), and logs the
    // ones that could not be saved.
    ~Monitor() override;

    // Called with each newly saved clip (not with clips that only moved up).
    void setOnSaved(std::function<void(const Clip &)> onSaved) { m_onSaved = std::move(onSaved); }

    // Starts polling for the life of the object.
    void start();

    // One poll: acts when the change count moved since the last look.
    void tick();

    // Puts the clip on the clipboard without it being captured again, and marks it used.
    void write(const Clip &clip);

    // The clip the clipboard holds now, with its image bytes; none when nothing is readable.
    std::optional<std::pair<Clip, std::optional<QByteArray>>> read(const QStringList &types,
                                                                    const std::optional<QString> &appId,
                                                                    const std::optional<QString> &appName) const;

    // The most copies kept while the database is held by another process.
    static constexpr qsizetype maxWaitingCopies = 50;

private:
    // A copy read from the clipboard and not in the store yet.
    struct Copy {
        qint64 count = 0;
        Clip clip;
        std::optional<QByteArray> imageBytes;
        std::optional<QString> appName;
        bool logged = false; // its wait is in the log already
    };

    std::optional<QByteArray> pngData(const QStringList &types) const;
    // Queues the copy behind any still waiting, then saves what it can.
    void save(Copy copy);
    // Saves the waiting copies in order; while another process holds the database the rest
    // stay queued and are tried again on a timer, so no copy is lost to a long read.
    void saveWaiting();

    platform::Pasteboard &m_pasteboard;
    platform::Workspace &m_workspace;
    Store &m_store;
    qint64 m_last;
    qint64 m_ownChange = -1;
    QTimer m_timer;
    QList<Copy> m_waiting;
    QTimer m_retryTimer;
    std::function<void(const Clip &)> m_onSaved;
};
