#pragma once

#include "core/FileDescriptor.h"
#include "platform/TextRecognizer.h"

#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <sys/types.h>

// Reads images in a worker process (`snipwell --read-images`, ImageReadingWorker), so that a
// huge or hostile image costs the worker its memory or its life, never the app. The worker
// starts with the first image, stays while images keep coming and is ended after idling for
// idleTimeout. A worker that gives no reply within replyTimeout is killed and the image tried
// once more in a new one; a crash, a bad or cut-short reply or one for another request
// ends the worker and fails that image alone. Thread-safe: recognize() blocks its caller
// (the text reader's queue); the idle ending runs on a thread of its own.
class WorkerTextRecognizer : public platform::TextRecognizer {
public:
    struct Options {
        QString program;                                 // the executable to start
        QStringList arguments{QStringLiteral("--read-images")};
        // Generous: a screen full of small text, 5,600 pixels square, takes minutes to read.
        std::chrono::milliseconds replyTimeout = std::chrono::minutes(10);
        std::chrono::milliseconds idleTimeout = std::chrono::minutes(1);
    };

    explicit WorkerTextRecognizer(Options options);
    // Ends the worker (closing its input, then killing it if it lingers).
    ~WorkerTextRecognizer() override;
    WorkerTextRecognizer(const WorkerTextRecognizer &) = delete;
    WorkerTextRecognizer &operator=(const WorkerTextRecognizer &) = delete;

    Result<platform::Recognition> recognize(const QByteArray &encodedImage) override;

    // The running worker's process id, 0 when none runs.
    pid_t workerPid() const { return m_pid; }
    // How many workers were started so far.
    int workersStarted() const { return m_started; }

private:
    struct Worker {
        pid_t pid = 0;
        FileDescriptor channel; // a socket: the worker's stdin and stdout
    };
    enum class Failure { none, failedReply, timedOut, sendFailed, broken };

    Result<void> startWorker();
    // Ends the worker: waits for it a moment when it should end on its own, then kills it.
    // What it ended with, for the log ("exited with status 2", "ended by signal KILL").
    QString endWorker(std::chrono::milliseconds grace);
    Result<platform::Recognition> exchange(const QByteArray &image, Failure &failure);
    void watchIdle();

    const Options m_options;
    std::mutex m_mutex; // held for a whole reading
    std::condition_variable m_changed;
    std::optional<Worker> m_worker;
    std::chrono::steady_clock::time_point m_lastUse;
    quint32 m_nextId = 1;
    bool m_closing = false;
    std::atomic<pid_t> m_pid = 0;
    std::atomic<int> m_started = 0;
    std::thread m_idleWatch; // last: started once everything it reads exists
};
