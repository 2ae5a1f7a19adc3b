// The island's hover timing on a clock the test moves: no real waiting.
#include "island/IslandHover.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Delayed tasks on a manual clock: advance() runs what has come due, in time order.
class ManualClock {
public:
    class Task : public DelayedTask {
    public:
        explicit Task(ManualClock &clock) : m_clock(clock) {}
        void schedule(int delayMs, std::function<void()> work) override
        {
            m_due = m_clock.m_now + delayMs;
            m_work = std::move(work);
        }
        void cancel() override { m_work = nullptr; }
        bool isPending() const override { return bool(m_work); }

    private:
        friend class ManualClock;
        ManualClock &m_clock;
        int m_due = 0;
        std::function<void()> m_work;
    };

    DelayedTaskFactory factory()
    {
        return [this] {
            auto task = std::make_unique<Task>(*this);
            m_tasks.push_back(task.get());
            return task;
        };
    }

    void advance(int ms)
    {
        const int end = m_now + ms;
        for (;;) {
            Task *next = nullptr;
            for (Task *task : m_tasks) {
                if (task->m_work && task->m_due <= end && (!next || task->m_due < next->m_due))
                    next = task;
            }
            if (!next)
                break;
            m_now = next->m_due;
            std::function<void()> work = std::move(next->m_work);
            next->m_work = nullptr;
            work();
        }
        m_now = end;
    }

private:
    int m_now = 0;
    std::vector<Task *> m_tasks;
};

class IslandHoverTest : public ::testing::Test {
protected:
    IslandHover::Island island()
    {
        return {
            .hoverEnabled = [this] { return hoverEnabled; },
            .hoverTakesKeyboard = [this] { return hoverTakesKeyboard; },
            .expanded = [this] { return expanded; },
            .hasKeyboard = [this] { return keyboard; },
            .isSearching = [this] { return searching; },
            .openWithoutKeyboard = [this] { expanded = true; ++opens; },
            .close = [this] { expanded = false; keyboard = false; ++closes; },
            .takeKeyboard = [this] { keyboard = true; },
        };
    }

    ManualClock clock;
    bool hoverEnabled = true;
    bool hoverTakesKeyboard = false;
    bool expanded = false;
    bool keyboard = false;
    bool searching = false;
    int opens = 0;
    int closes = 0;
    IslandHover hover{island(), clock.factory()};
};

} // namespace

// Guards against: delays changed from what people are used to (the island opens 0.12 s after
// the pointer rests on it and closes 0.35 s after it leaves); the times are written out here
// on purpose.
TEST_F(IslandHoverTest, restingOpensAfterTheDelayAndLeavingClosesAfterItsOwn)
{
    hover.pointerEntered();
    clock.advance(119);
    EXPECT_FALSE(expanded);
    clock.advance(1);
    EXPECT_TRUE(expanded);

    hover.pointerLeft();
    clock.advance(349);
    EXPECT_TRUE(expanded);
    clock.advance(1);
    EXPECT_FALSE(expanded);
}

// Guards against: an island that flickers shut when the pointer brushes past its edge.
TEST_F(IslandHoverTest, reEnteringInTimeCancelsTheClose)
{
    hover.pointerEntered();
    clock.advance(200);
    hover.pointerLeft();
    clock.advance(300);
    hover.pointerEntered();
    clock.advance(1000);
    EXPECT_TRUE(expanded);
    EXPECT_EQ(closes, 0);
}

TEST_F(IslandHoverTest, passingOverQuicklyOpensNothing)
{
    hover.pointerEntered();
    clock.advance(50);
    hover.pointerLeft();
    clock.advance(1000);
    EXPECT_EQ(opens, 0);
}

TEST_F(IslandHoverTest, hoveringOffOpensNothing)
{
    hoverEnabled = false;
    hover.pointerEntered();
    clock.advance(2000);
    EXPECT_EQ(opens, 0);
}

TEST_F(IslandHoverTest, aLongerRestTakesTheKeyboardWhenAllowed)
{
    hoverTakesKeyboard = true;
    hover.pointerEntered();
    clock.advance(999); // a second after entering, written out as above
    EXPECT_FALSE(keyboard);
    clock.advance(1);
    EXPECT_TRUE(keyboard);

    // Taken by hovering and nothing typed: leaving still closes.
    hover.pointerLeft();
    clock.advance(IslandHover::closeDelayMs);
    EXPECT_FALSE(expanded);
}

TEST_F(IslandHoverTest, leavingBeforeTheKeyboardIsTakenCancelsTheTaking)
{
    hoverTakesKeyboard = true;
    hover.pointerEntered();
    clock.advance(500);
    hover.pointerLeft();
    clock.advance(2000);
    EXPECT_FALSE(keyboard);
}

// Guards against: the island closing under the user's hands while they work in it, and an
// island opened by the shortcut under a resting pointer closing again by itself (the pointer
// seems to come and go while its outline grows, before the keyboard is taken).
TEST_F(IslandHoverTest, leavingKeepsAnIslandInUseOpen)
{
    const struct {
        const char *name;
        bool hoverOn;
        bool takenByUser;
        bool keyboard;
        bool searching;
        bool staysOpen;
    } cases[] = {
        {"opened by the shortcut, keyboard still on its way", true, true, false, false, true},
        {"opened by the shortcut with hovering off, keyboard on its way", false, true, false, false, true},
        {"keyboard taken by a click or the shortcut", true, true, true, false, true},
        {"keyboard taken by hovering, then a search typed", true, false, true, true, true},
        {"keyboard taken by hovering, nothing typed", true, false, true, false, false},
        {"opened by hovering", true, false, false, false, false},
    };
    for (const auto &c : cases) {
        hoverEnabled = c.hoverOn;
        expanded = true;
        keyboard = c.keyboard;
        searching = c.searching;
        hover.closed(); // a fresh opening
        if (c.takenByUser)
            hover.takenByUser();
        hover.pointerEntered();
        hover.pointerLeft();
        clock.advance(1000);
        EXPECT_EQ(expanded, c.staysOpen) << c.name;
    }
}

TEST_F(IslandHoverTest, afterAPickHoveringOpensNothingUntilThePointerHasLeft)
{
    expanded = true;
    hover.picked();
    expanded = false; // the pick closed it
    hover.pointerEntered();
    clock.advance(1000);
    EXPECT_EQ(opens, 0);

    hover.pointerLeft();
    hover.pointerEntered();
    clock.advance(IslandHover::openDelayMs);
    EXPECT_EQ(opens, 1);
}
