/*
 * Turns pointer crossings into delayed calls on the island. Opening and closing share one task, so
 * scheduling either replaces the other, while taking the keyboard waits in a task of its own. Two
 * flags carry over between crossings and hold back an opening or a closing.
 */
#include "IslandHover.h"

IslandHover::IslandHover(Island island, const DelayedTaskFactory &tasks)
    : m_island(std::move(island)), m_pending(tasks()), m_keyboardWork(tasks())
{
}

void IslandHover::pointerEntered()
{
    if (m_suppressHover || !m_island.hoverEnabled())
        return;
    schedule(openDelayMs, m_island.openWithoutKeyboard);
    m_keyboardWork->cancel();
    if (!m_island.hoverTakesKeyboard())
        return;
    m_keyboardWork->schedule(keyboardDelayMs, [this] {
        // Asked when the delay ends: by then the island may have closed or already hold the
        // keyboard.
        if (m_island.expanded() && !m_island.hasKeyboard())
            m_island.takeKeyboard();
    });
}

void IslandHover::pointerLeft()
{
    m_suppressHover = false;
    m_keyboardWork->cancel();
    // Taken by the user, or searched in: the user is working in it.
    if (m_takenByUser || m_island.isSearching())
        return;
    schedule(closeDelayMs, m_island.close);
}

void IslandHover::picked()
{
    m_pending->cancel();
    m_suppressHover = true;
}

void IslandHover::cancelPending()
{
    m_pending->cancel();
}

void IslandHover::takenByUser()
{
    m_takenByUser = true;
    m_pending->cancel();
}

void IslandHover::closed()
{
    m_keyboardWork->cancel();
    m_takenByUser = false;
}

void IslandHover::schedule(int delayMs, std::function<void()> work)
{
    m_pending->schedule(delayMs, std::move(work));
}
