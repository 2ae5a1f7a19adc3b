/*
 * Carries history changes from the thread that publishes them to watchers on the main thread.
 * watch() registers a shared state and returns the ChangeWatch that owns the registration;
 * publish() posts one call per registered state. Ending the watch clears the state's active flag,
 * which each posted call tests before it runs the callback.
 */
#include "ClipChange.h"

#include <QCoreApplication>

void ClipChange::addRemoved(const QList<Clip> &clips)
{
    for (const Clip &clip : clips)
        rows.append({clip, std::nullopt});
}

ChangeWatch::ChangeWatch(ChangeHub *hub, std::shared_ptr<State> state) : m_hub(hub), m_state(std::move(state)) {}

ChangeWatch::ChangeWatch(ChangeWatch &&other) noexcept
    : m_hub(std::exchange(other.m_hub, nullptr)), m_state(std::move(other.m_state))
{
}

ChangeWatch &ChangeWatch::operator=(ChangeWatch &&other) noexcept
{
    if (this != &other) {
        // The watch held so far is ended first; otherwise its state would stay registered with
        // nothing left to release it.
        reset();
        m_hub = std::exchange(other.m_hub, nullptr);
        m_state = std::move(other.m_state);
    }
    return *this;
}

ChangeWatch::~ChangeWatch()
{
    reset();
}

void ChangeWatch::reset()
{
    if (!m_state)
        return;
    // Deliveries already queued check this flag and are dropped.
    m_state->active = false;
    m_hub->release(m_state);
    m_state.reset();
}

ChangeWatch ChangeHub::watch(std::function<void(const ClipChange &)> onChange)
{
    auto state = std::make_shared<ChangeWatch::State>();
    state->onChange = std::move(onChange);
    std::lock_guard lock(m_mutex);
    m_watchers.append(state);
    // The caller must keep the returned object: dropping it ends the watch at once.
    return ChangeWatch(this, state);
}

void ChangeHub::release(const std::shared_ptr<ChangeWatch::State> &state)
{
    std::lock_guard lock(m_mutex);
    m_watchers.removeOne(state);
}

void ChangeHub::publish(const ClipChange &change)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (change.isEmpty() || !app)
        return;
    // The list is copied so that the lock is not held while posting. Each posted call shares
    // ownership of its state, which therefore outlives a watch released meanwhile.
    QList<std::shared_ptr<ChangeWatch::State>> watchers;
    {
        std::lock_guard lock(m_mutex);
        watchers = m_watchers;
    }
    for (const auto &watcher : std::as_const(watchers)) {
        QMetaObject::invokeMethod(
            app,
            [watcher, change] {
                if (watcher->active)
                    watcher->onChange(change);
            },
            Qt::QueuedConnection);
    }
}
