/*
 * Tests how Timer counts through VirtualClock as its interval, enabled flag and handler change.
 * The clock hands out countdowns, dispatches events at virtual times and can refuse the next timer
 * request, which comes back as TimerRefused. Each row of the main test builds a fresh fixture,
 * enables a 400 ms timer at 0, makes one change at 100 inside a dispatched event, and checks where
 * the next tick lands. The remaining tests cover a disabled timer, interval 0, back-to-back
 * changes, handlers that throw or disable other timers, huge intervals, and timers that are
 * destroyed or outlive their clock.
 */
#include "sim/timer.h"
#include "sim/virtualclock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace lab3;

namespace {

constexpr std::uint32_t kInterval = 400;
constexpr VirtualClock::Millis kChangeAt = 100;

// A plain struct, not a test fixture, so one can be built per table row; reports is declared
// before clock because the clock's report callback writes into it.
struct TimerFixture {
    std::vector<std::string> reports;
    VirtualClock clock{[this](const std::string &message) { reports.push_back(message); }};
    Timer timer{clock};
    std::vector<VirtualClock::Millis> ticks;

    TimerFixture()
    {
        timer.setInterval(kInterval);
        timer.setOnTimer([this] { ticks.push_back(clock.now()); });
    }
};

} // namespace

// An enabled 400 ms timer started at 0; a change at 100; where the next tick lands.
TEST(TimerContract, ChangesToARunningTimer)
{
    // due is when the first tick after the change falls, or nullopt when nothing counts;
    // intervalAfter shows the interval is kept even when the clock refuses it.
    struct Row {
        const char *what;
        std::function<void(TimerFixture &)> change;
        std::optional<VirtualClock::Millis> due; // after the change
        bool refused;
        bool enabledAfter;
        std::uint32_t intervalAfter;
    };
    // Worked times from the change at 100: a 500 interval restarts and falls due at 600, 250 at
    // 350; disabling and enabling again counts a full 400 to 500, as does assigning a new handler.
    // After a refusal the timer keeps its new interval and its enabled flag but has no countdown.
    const Row rows[] = {
        {"enabling again does not restart", [](auto &f) { f.timer.setEnabled(true); }, 400, false, true, 400},
        {"the same interval does not restart", [](auto &f) { f.timer.setInterval(400); }, 400, false, true, 400},
        {"a longer interval restarts from now", [](auto &f) { f.timer.setInterval(500); }, 600, false, true, 500},
        {"a shorter interval restarts from now", [](auto &f) { f.timer.setInterval(250); }, 350, false, true, 250},
        {"interval 0 silences but keeps it enabled", [](auto &f) { f.timer.setInterval(0); }, std::nullopt, false,
         true, 0},
        {"disabling cancels", [](auto &f) { f.timer.setEnabled(false); }, std::nullopt, false, false, 400},
        {"disable then enable counts a full interval", [](auto &f) {
             f.timer.setEnabled(false);
             f.timer.setEnabled(true);
         }, 500, false, true, 400},
        {"assigning the handler restarts", [](auto &f) {
             f.timer.setOnTimer([&f] { f.ticks.push_back(f.clock.now()); });
         }, 500, false, true, 400},
        {"removing the handler stops counting", [](auto &f) { f.timer.setOnTimer({}); }, std::nullopt, false, true,
         400},
        {"a refused interval change keeps the new interval", [](auto &f) {
             f.clock.refuseNext();
             f.timer.setInterval(300);
         }, std::nullopt, true, true, 300},
        {"a refused enabling keeps the timer enabled", [](auto &f) {
             f.timer.setEnabled(false);
             f.clock.refuseNext();
             f.timer.setEnabled(true);
         }, std::nullopt, true, true, 400},
        {"a refused timer stays silent when enabled again", [](auto &f) {
             f.clock.refuseNext();
             f.timer.setInterval(300);
             f.timer.setEnabled(true);
         }, std::nullopt, true, true, 300},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        TimerFixture f;
        f.timer.setEnabled(true);
        ASSERT_EQ(f.clock.dueTime(f.timer), kInterval);
        f.clock.advanceTo(kChangeAt);
        bool refused = false;
        // The change runs as an event at 100; a TimerRefused thrown by it is caught here and its
        // message checked instead of reaching the clock's report.
        f.clock.dispatch([&] {
            try {
                row.change(f);
            } catch (const TimerRefused &error) {
                refused = true;
                EXPECT_STREQ(error.what(), "Not enough timers available");
            }
        });
        EXPECT_EQ(refused, row.refused);
        EXPECT_EQ(f.timer.enabled(), row.enabledAfter);
        EXPECT_EQ(f.timer.interval(), row.intervalAfter);
        EXPECT_EQ(f.clock.dueTime(f.timer), row.due);
        // counting() must agree with whether the clock holds a due time for this timer.
        EXPECT_EQ(f.timer.counting(), row.due.has_value());

        f.clock.advanceTo(kChangeAt + 1000);
        if (row.due) {
            ASSERT_FALSE(f.ticks.empty());
            EXPECT_EQ(f.ticks.front(), *row.due);
        } else {
            EXPECT_TRUE(f.ticks.empty());
        }
    }
}

// Setting the interval while disabled starts nothing; enabling at 100 counts 250 from then, due at
// 350.
TEST(TimerContract, DisabledTimerDoesNotCountAndStoresItsInterval)
{
    TimerFixture f;
    f.timer.setInterval(250);
    EXPECT_FALSE(f.timer.counting());
    f.clock.advanceBy(100);
    f.timer.setEnabled(true);
    EXPECT_EQ(f.clock.dueTime(f.timer), 350u);
}

// Interval 0 keeps the timer enabled but silent; 300 set at 5000 gives ticks at 5300, 5600 and
// 5900 before 6000.
TEST(TimerContract, NonZeroIntervalAfterZeroStartsFromThatMoment)
{
    TimerFixture f;
    f.timer.setEnabled(true);
    f.timer.setInterval(0);
    f.clock.advanceBy(5000);
    EXPECT_TRUE(f.ticks.empty());
    f.timer.setInterval(300);
    f.clock.advanceBy(1000);
    EXPECT_EQ(f.ticks, (std::vector<VirtualClock::Millis>{5300, 5600, 5900}));
}

TEST(TimerContract, StaysEnabledTicksEveryInterval)
{
    TimerFixture f;
    f.timer.setEnabled(true);
    f.clock.advanceTo(1250);
    EXPECT_EQ(f.ticks, (std::vector<VirtualClock::Millis>{400, 800, 1200}));
}

// Every change at 100, 200, ... 1000 alternates 401 and 400, so each one differs from the interval
// before and restarts the count; no count lasts 400 ms, and the last, 400 at 1000, falls due at
// 1400.
TEST(TimerContract, ChangesThatFollowCloselyKeepPostponingTheTick)
{
    TimerFixture f;
    f.timer.setEnabled(true);
    for (std::uint32_t step = 1; step <= 10; ++step) {
        f.clock.advanceBy(100);
        f.timer.setInterval(step % 2 ? 401 : 400);
    }
    EXPECT_TRUE(f.ticks.empty());
    EXPECT_EQ(f.clock.dueTime(f.timer), 1400u);
}

// Both timers fall due at 400; f.timer's handler runs first here and disables other, so other's
// countdown, though already ended, delivers no tick.
TEST(TimerContract, TimerDisabledByAnEarlierHandlerNeverTicksForItsEndedCountdown)
{
    TimerFixture f;
    Timer other(f.clock);
    int otherTicks = 0;
    other.setInterval(kInterval);
    other.setOnTimer([&] { ++otherTicks; });
    // Both fall due at 400; the first handler disables the second.
    f.timer.setOnTimer([&] {
        f.ticks.push_back(f.clock.now());
        other.setEnabled(false);
        f.timer.setEnabled(false);
    });
    f.timer.setEnabled(true);
    other.setEnabled(true);
    f.clock.advanceBy(2000);
    EXPECT_EQ(f.ticks, (std::vector<VirtualClock::Millis>{400}));
    EXPECT_EQ(otherTicks, 0);
}

TEST(TimerContract, HugeIntervalsNeverTickInAPracticalRun)
{
    // 24 days is 2,073,600,000 ms, below the smallest interval tried, 0x80000000 = 2,147,483,648,
    // so none of these can fall due; the due time still shows the whole interval, read unsigned.
    constexpr VirtualClock::Millis kTwentyFourDays = 24ull * 24 * 3600 * 1000;
    for (std::uint32_t interval : {0x80000000u, 0xFFFFFFECu, 0xFFFFFFFFu}) {
        TimerFixture f;
        f.timer.setInterval(interval);
        f.timer.setEnabled(true);
        f.clock.advanceBy(kTwentyFourDays);
        EXPECT_TRUE(f.ticks.empty()) << interval;
        EXPECT_EQ(f.clock.dueTime(f.timer), VirtualClock::Millis{interval});
    }
}

// Each tick at 400, 800 and 1200 throws; each error becomes one report and the timer keeps
// counting.
TEST(TimerContract, ErrorEscapingATickGoesToTheReportAndTheLoopGoesOn)
{
    TimerFixture f;
    int calls = 0;
    f.timer.setOnTimer([&] {
        ++calls;
        throw TimerRefused();
    });
    f.timer.setEnabled(true);
    f.clock.advanceTo(1200);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(f.reports, (std::vector<std::string>(3, "Not enough timers available")));
    EXPECT_TRUE(f.timer.enabled()); // as the handler left it
}

TEST(TimerContract, DestroyedTimerCancelsItsCountdown)
{
    VirtualClock clock;
    int ticks = 0;
    {
        Timer timer(clock);
        timer.setOnTimer([&] { ++ticks; });
        timer.setEnabled(true);
        EXPECT_EQ(clock.runningCountdowns(), 1u);
    }
    EXPECT_EQ(clock.runningCountdowns(), 0u);
    clock.advanceBy(5000);
    EXPECT_EQ(ticks, 0);
}

// Qt deletes child widgets after their parent's members, so a timer can
// outlive the service it counts through; it must then stay harmless.
TEST(TimerContract, TimerOutlivingItsServiceNeverCountsAndDiesQuietly)
{
    // The clock is held in a unique_ptr so reset can destroy it while both timers are still alive.
    auto clock = std::make_unique<VirtualClock>();
    int ticks = 0;
    Timer running(*clock);
    Timer idle(*clock);
    for (Timer *timer : {&running, &idle}) {
        timer->setInterval(kInterval);
        timer->setOnTimer([&] { ++ticks; });
    }
    running.setEnabled(true);
    ASSERT_TRUE(running.counting());

    clock.reset();

    // After the clock is gone, setters still store their values and enabled stays true, but no
    // countdown starts, and both timers are destroyed afterwards without a clock.
    EXPECT_FALSE(running.counting());
    running.setInterval(kInterval / 2);
    idle.setEnabled(true);
    EXPECT_FALSE(idle.counting());
    EXPECT_TRUE(idle.enabled());
    EXPECT_EQ(running.interval(), kInterval / 2);
    EXPECT_EQ(ticks, 0);
}
