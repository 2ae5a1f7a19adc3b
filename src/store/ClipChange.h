#pragma once

#include "Clip.h"

#include <QList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// What one commit did to the history: each clip it added, moved, changed or removed, as it
// was before and as it is after (none: not in the history then). A view that holds rows
// moves, inserts or drops just those rows instead of reading its listing again.
struct ClipChange {
    struct Row {
        std::optional<Clip> before;
        std::optional<Clip> after;
    };

    QList<Row> rows;
    // Too much changed to tell row by row (the history was cleared): read anew.
    bool reset = false;

    bool isEmpty() const { return rows.isEmpty() && !reset; }
    void addRemoved(const QList<Clip> &clips);
};

class ChangeHub;

// Keeps a watcher registered; releasing it stops the deliveries, including any already
// queued. Must not outlive its hub.
class ChangeWatch {
public:
    struct State {
        std::function<void(const ClipChange &)> onChange;
        std::atomic<bool> active{true};
    };

    ChangeWatch() = default;
    ChangeWatch(ChangeHub *hub, std::shared_ptr<State> state);
    ChangeWatch(ChangeWatch &&other) noexcept;
    ChangeWatch &operator=(ChangeWatch &&other) noexcept;
    ChangeWatch(const ChangeWatch &) = delete;
    ~ChangeWatch();

private:
    void reset();

    ChangeHub *m_hub = nullptr;
    std::shared_ptr<State> m_state;
};

// Hands each published change to every watcher on the main thread, in a later turn of its
// event loop: whoever committed (the capture, a worker thread) never waits for a view.
// publish() may be called from any thread.
class ChangeHub {
public:
    ChangeWatch watch(std::function<void(const ClipChange &)> onChange);
    void publish(const ClipChange &change);

private:
    friend class ChangeWatch;
    void release(const std::shared_ptr<ChangeWatch::State> &state);

    std::mutex m_mutex;
    QList<std::shared_ptr<ChangeWatch::State>> m_watchers;
};
