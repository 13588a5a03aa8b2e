// The cycle's countdowns on browser timeouts: the timer contract holds, long
// intervals never reach setTimeout, and the (browser-less) refusal path.
#include "faketimeouts.h"
#include "form/labclock.h"
#include "web/browsercountdowns.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace lab3;

namespace {

struct CountdownsFixture : ::testing::Test {
    std::vector<std::string> reports;
    VirtualClock clock;
    FakeTimeouts timeouts{clock};
    BrowserCountdowns countdowns{timeouts, [this](const std::string &m) { reports.push_back(m); }};
    // The form's clock over the countdowns, as the page runs it: each due
    // countdown is delivered to the form, which applies what it changed.
    int delivered = 0;
    LabClock lab{countdowns, [this](const std::function<void()> &due) {
                     ++delivered;
                     due();
                 }};
};

} // namespace

TEST_F(CountdownsFixture, RepeatsEveryIntervalUntilCancelledAndAppliesEachHandler)
{
    std::vector<VirtualClock::Millis> ticks;
    const auto id = lab.start(100, [&] { ticks.push_back(clock.now()); });
    clock.advanceTo(350);
    lab.cancel(id);
    clock.advanceTo(1000);
    EXPECT_EQ(ticks, (std::vector<VirtualClock::Millis>{100, 200, 300}));
    EXPECT_EQ(delivered, 3);
    EXPECT_EQ(timeouts.pending(), 0u);
}

// A browser's timeouts come late; a repeat is armed for what is left until
// its grid's next moment, so the lateness does not add up.
TEST_F(CountdownsFixture, LateTimeoutsDoNotAddUp)
{
    timeouts.lateMs = 7;
    std::vector<VirtualClock::Millis> ticks;
    lab.start(100, [&] { ticks.push_back(clock.now()); });
    clock.advanceTo(400);
    EXPECT_EQ(ticks, (std::vector<VirtualClock::Millis>{107, 207, 307}));
    EXPECT_EQ(timeouts.delays, (std::vector<std::uint32_t>{100, 93, 93, 93}));
}

TEST_F(CountdownsFixture, AHandlerThatCancelsItselfTicksOnce)
{
    int ticks = 0;
    CountdownService::Id id = 0;
    id = countdowns.start(400, [&] {
        ++ticks;
        countdowns.cancel(id);
    });
    clock.advanceTo(5000);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(timeouts.pending(), 0u);
}

// setTimeout clamps delays above 2^31 - 1 ms to an immediate expiry; such
// countdowns must run without a timeout and never fall due.
TEST_F(CountdownsFixture, IntervalsBeyondSetTimeoutsRangeNeverFallDue)
{
    constexpr std::uint32_t kLongest = std::numeric_limits<std::int32_t>::max();
    const std::uint32_t rows[] = {kLongest + 1u, std::numeric_limits<std::uint32_t>::max()};
    for (const std::uint32_t ms : rows) {
        SCOPED_TRACE(ms);
        bool ticked = false;
        const auto id = countdowns.start(ms, [&] { ticked = true; });
        EXPECT_EQ(countdowns.runningCountdowns(), 1u);
        clock.advanceBy(std::uint64_t{1} << 33);
        EXPECT_FALSE(ticked);
        countdowns.cancel(id);
    }
    EXPECT_TRUE(timeouts.delays.empty());
    countdowns.start(kLongest, [] {});
    EXPECT_EQ(timeouts.delays, std::vector<std::uint32_t>{kLongest});
}

TEST_F(CountdownsFixture, ARefusedTimeoutIsTheTimerError)
{
    timeouts.refusing = true;
    EXPECT_THROW(countdowns.start(400, [] {}), TimerRefused);
    EXPECT_EQ(countdowns.runningCountdowns(), 0u);
}

TEST_F(CountdownsFixture, ErrorsFromAHandlerGoToTheReportAndTheRunGoesOn)
{
    int ticks = 0;
    lab.start(100, [&] {
        ++ticks;
        throw TimerRefused();
    });
    clock.advanceTo(250);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(reports, (std::vector<std::string>(2, kTimerRefusedText)));
    EXPECT_EQ(delivered, 2);
}

// The next moment a countdown falls due, for the page's diagram: the nearest
// armed one; during a handler its own countdown's next moment one interval
// on; none when nothing will fall due.
TEST_F(CountdownsFixture, TellsWhenTheNextCountdownFallsDue)
{
    constexpr std::uint64_t kMs = 1000;
    EXPECT_EQ(countdowns.nextDueMicros(), std::nullopt);
    const auto never = countdowns.start(std::numeric_limits<std::uint32_t>::max(), [] {});
    EXPECT_EQ(countdowns.nextDueMicros(), std::nullopt);
    std::vector<std::optional<std::uint64_t>> seenInHandler;
    const auto repeat = countdowns.start(100, [&] { seenInHandler.push_back(countdowns.nextDueMicros()); });
    const auto once = countdowns.start(30, [] {});
    EXPECT_EQ(countdowns.nextDueMicros(), 30 * kMs);
    countdowns.cancel(once);
    EXPECT_EQ(countdowns.nextDueMicros(), 100 * kMs);
    clock.advanceTo(250);
    EXPECT_EQ(seenInHandler, (std::vector<std::optional<std::uint64_t>>{200 * kMs, 300 * kMs}));
    EXPECT_EQ(countdowns.nextDueMicros(), 300 * kMs);
    countdowns.cancel(repeat);
    countdowns.cancel(never);
    EXPECT_EQ(countdowns.nextDueMicros(), std::nullopt);
}
