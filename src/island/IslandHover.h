#pragma once

#include "DelayedTask.h"

#include <functional>
#include <memory>

// The pointer's side of the island: resting on the closed island opens it after 0.12 s and,
// when the user allows it, takes the keyboard 1 s after entering; leaving closes it after
// 0.35 s unless the user took it (the shortcut, the menu or a click, even while the keyboard
// is still on its way) or typed a search. Re-entering in time cancels the close. After a
// pick, hovering opens nothing until the pointer has left once. At most one open-or-close
// and one keyboard taking are pending.
class IslandHover {
public:
    static constexpr int openDelayMs = 120;
    static constexpr int closeDelayMs = 350;
    static constexpr int keyboardDelayMs = 1000;

    // What the rules ask of the island and do to it.
    struct Island {
        std::function<bool()> hoverEnabled;
        std::function<bool()> hoverTakesKeyboard;
        std::function<bool()> expanded;
        std::function<bool()> hasKeyboard;
        std::function<bool()> isSearching;
        std::function<void()> openWithoutKeyboard;
        std::function<void()> close;
        std::function<void()> takeKeyboard;
    };

    IslandHover(Island island, const DelayedTaskFactory &tasks);

    void pointerEntered();
    void pointerLeft();

    // A pick: nothing pending, and no opening by hover until the pointer has left.
    void picked();
    // Drops the pending open or close (an opening or closing by other means).
    void cancelPending();
    // The user opened the island or clicked it: the pointer's crossings no longer close it
    // (an island opening under a resting pointer sees it come and go as its outline grows).
    void takenByUser();
    // The island closed: no keyboard taking pending, and the next opening starts afresh.
    void closed();

private:
    void schedule(int delayMs, std::function<void()> work);

    Island m_island;
    std::unique_ptr<DelayedTask> m_pending;
    std::unique_ptr<DelayedTask> m_keyboardWork;
    bool m_suppressHover = false;
    bool m_takenByUser = false;
};
