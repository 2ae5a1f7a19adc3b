#include "SerialQueue.h"

#include <sys/resource.h>
#include <unistd.h>

namespace {

// The nice value of utility threads: below the app and the desktop, above idle.
constexpr int utilityNice = 10;

} // namespace

SerialQueue::SerialQueue(Priority priority) : m_worker([this, priority] { run(priority); }) {}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_worker.join();
}

void SerialQueue::async(std::function<void()> task)
{
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
}

void SerialQueue::drain()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_tasks.empty() && !m_busy; });
}

void SerialQueue::run(Priority priority)
{
    // On Linux a nice value belongs to the thread it is set for.
    if (priority == Priority::utility)
        setpriority(PRIO_PROCESS, gettid(), utilityNice);
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
        if (m_tasks.empty()) // stopping, and nothing left to run
            return;
        auto task = std::move(m_tasks.front());
        m_tasks.pop_front();
        m_busy = true;
        lock.unlock();
        task();
        lock.lock();
        m_busy = false;
        if (m_tasks.empty())
            m_idle.notify_all();
    }
}
