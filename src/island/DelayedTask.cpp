/*
 * Runs one stored callback from a single-shot Qt timer; scheduling again replaces the callback and
 * restarts the delay.
 */
#include "DelayedTask.h"

#include <QTimer>

namespace {

class TimerTask : public DelayedTask {
public:
    TimerTask()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The work may schedule this task again: take it out first.
            std::function<void()> work = std::move(m_work);
            // A moved-from std::function has an unspecified value, so it is cleared explicitly,
            // and before the call: clearing afterwards would wipe work the callback had just
            // scheduled.
            m_work = nullptr;
            if (work)
                work();
        });
    }

    void schedule(int delayMs, std::function<void()> work) override
    {
        m_work = std::move(work);
        m_timer.start(delayMs);
    }

    void cancel() override
    {
        m_timer.stop();
        m_work = nullptr;
    }

    bool isPending() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_work;
};

} // namespace

DelayedTaskFactory timerTasks()
{
    return [] { return std::make_unique<TimerTask>(); };
}
