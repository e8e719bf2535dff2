// What a timer promises on every binding: made stopped, it ticks once each time it is started,
// never before the time it was started for, and a new start or a stop drops the tick still due.
#include "binding.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class TimerTest : public ::testing::Test {
protected:
    // Runs the event loop until the timer has ticked this often in all, or for a long while
    // when it does not, which only a broken timer makes the test wait for.
    void waitForTicks(std::size_t count) {
        const auto giveUp = Clock::now() + std::chrono::seconds{10};
        while (ticks.size() < count && Clock::now() < giveUp) {
            binding::wait(5);
        }
    }

    std::unique_ptr<platform::Toolkit> toolkit = binding::makeToolkit(15);
    std::vector<Clock::time_point> ticks;
    std::function<void()> onTick = [this] { ticks.push_back(Clock::now()); };
    std::unique_ptr<platform::Timer> timer = toolkit->createTimer([this] { onTick(); });
};

} // namespace

TEST_F(TimerTest, TicksOnceEachTimeItIsStartedAndNeverEarly) {
    binding::wait(50);
    EXPECT_TRUE(ticks.empty()) << "a timer is made stopped";

    // Waits of the lengths a countdown asks for: the rest of a second, from a few milliseconds
    // to most of it. A timer that may come early, by some per cent of its wait, shows it here.
    const int waits[] = {10, 110, 150, 190, 230, 270, 310, 350};
    for (const int wait : waits) {
        const std::size_t before = ticks.size();
        const Clock::time_point started = Clock::now();
        timer->start(wait);
        waitForTicks(before + 1);
        ASSERT_EQ(ticks.size(), before + 1) << "started for " << wait << " ms, it ticks";
        EXPECT_GE(ticks.back() - started, std::chrono::milliseconds{wait})
            << "started for " << wait << " ms, it ticked early";
    }
    binding::wait(300);
    EXPECT_EQ(ticks.size(), std::size(waits)) << "each start ticks once";
}

TEST_F(TimerTest, ItsHandlerMayStartItAgain) {
    onTick = [this] {
        ticks.push_back(Clock::now());
        if (ticks.size() < 3) {
            timer->start(20);
        }
    };
    timer->start(20);
    waitForTicks(3);
    binding::wait(100);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(TimerTest, AStartOrAStopDropsTheTickStillDue) {
    timer->start(50);
    timer->stop();
    timer->start(10'000);
    timer->start(20);
    waitForTicks(1);
    ASSERT_EQ(ticks.size(), 1u);

    timer->start(30);
    timer->stop();
    binding::wait(200);
    EXPECT_EQ(ticks.size(), 1u) << "stopped, it does not tick";

    timer->start(20);
    timer->start(10'000);
    binding::wait(200);
    EXPECT_EQ(ticks.size(), 1u) << "started anew for longer, it does not tick at the first time";
}
