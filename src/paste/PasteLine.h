#pragma once

#include "platform/KeyPoster.h"
#include "platform/Workspace.h"
#include "store/Clip.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>

// Pastes one clip at a time, without ever waiting on the main thread. A paste puts its clip
// on the clipboard (and, for a target that pastes the PRIMARY selection, there too), waits
// until the hot key's own key is let go (while it is down the keyboard belongs to this
// app's grab), sends the target's paste keys, and then gives the target time to fetch the
// clip before the next paste may replace the clipboard. Whether the target fetched it
// decides what the log says. Main thread only.
class PasteLine : public QObject {
    Q_OBJECT
public:
    // Between the clipboard write and the chord: the target sees the new owner first.
    static constexpr int pressDelayMs = 80;
    // How long a key may stay down before the paste gives up, and how often it is looked at.
    static constexpr int keyReleaseTimeoutMs = 1000;
    static constexpr int keyPollMs = 10;
    // How long the next paste waits for the target to fetch the clip; a target that has not
    // fetched it by then is logged as not having read it.
    static constexpr int fetchTimeoutMs = 1000;

    explicit PasteLine(QObject *parent = nullptr);

    // Whether the paste keys went out (false: the clip is only on the clipboard).
    using Done = std::function<void(bool pasted)>;

    // Queues a paste: `write` (may be empty when the clip is already on the clipboard) runs
    // when the pastes before it are done, then the chord follows; `done` (may be empty) hears
    // whether it did.
    void add(const Clip &clip, std::function<void()> write, Done done = {});

private:
    struct Job {
        QString summary;
        QString primaryText; // what a target that pastes PRIMARY gets: the text or the paths
        std::function<void()> write;
        Done done;
    };

    void startNext();
    // The clipboard content was fetched by another program: the paste in flight is done.
    void fetched();
    // The target did not fetch the clip in time.
    void notFetched();
    void pressWhenKeysAreUp();
    // Tells the paste in flight's caller whether its keys went out.
    void report(bool pasted);
    QString targetName() const;

    std::deque<Job> m_jobs;
    bool m_busy = false;
    QString m_summary;
    Done m_done;
    std::optional<platform::RunningApp> m_target;
    platform::PasteChord m_chord = platform::PasteChord::ctrlV;
    QElapsedTimer m_waitingSince;
    QTimer m_keyLook;   // the next look at the keys before the chord
    QTimer m_fetchWait; // the end of the wait for the target to fetch the clip
};
