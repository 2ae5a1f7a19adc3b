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
        if (m_island.expanded() && !m_island.hasKeyboard()) {
            m_keyFromHover = true;
            m_island.takeKeyboard();
        }
    });
}

void IslandHover::pointerLeft()
{
    m_suppressHover = false;
    m_keyboardWork->cancel();
    // Taken by a click or the shortcut, or searched in: the user is working in it.
    if (!m_island.hasKeyboard() || (m_keyFromHover && !m_island.isSearching()))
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

void IslandHover::cancelKeyboard()
{
    m_keyboardWork->cancel();
}

void IslandHover::schedule(int delayMs, std::function<void()> work)
{
    m_pending->schedule(delayMs, std::move(work));
}
