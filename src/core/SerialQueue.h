#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// A serial work queue: one worker thread runs the submitted tasks one after another, in
// the order they were submitted. Destroying the queue runs what is still queued, then
// joins the worker.
class SerialQueue {
public:
    // Utility work (reading text in images) yields the processor to everything interactive.
    enum class Priority { normal, utility };

    explicit SerialQueue(Priority priority = Priority::normal);
    ~SerialQueue();
    SerialQueue(const SerialQueue &) = delete;
    SerialQueue &operator=(const SerialQueue &) = delete;

    // Returns at once; the task runs later on the worker thread.
    void async(std::function<void()> task);

    // Blocks the caller until every task submitted before this call has run.
    void drain();

private:
    void run(Priority priority);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_tasks;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_worker;
};
