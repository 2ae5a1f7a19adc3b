#pragma once

#include <functional>
#include <memory>

// One cancellable piece of work to run on the main thread after a delay. Scheduling again
// replaces what was pending. Tests drive their own implementation instead of waiting.
class DelayedTask {
public:
    virtual ~DelayedTask() = default;

    virtual void schedule(int delayMs, std::function<void()> work) = 0;
    virtual void cancel() = 0;
    virtual bool isPending() const = 0;
};

// Makes the delayed tasks of one owner.
using DelayedTaskFactory = std::function<std::unique_ptr<DelayedTask>()>;

// Delayed tasks on single-shot Qt timers.
DelayedTaskFactory timerTasks();
