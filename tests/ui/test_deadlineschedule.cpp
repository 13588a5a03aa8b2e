// The timerfd backend's deadlines as plain numbers: each countdown keeps the
// grid of its start, a late one falls due once and then skips to its next
// deadline ahead, ties go to the earlier countdown.
#include "ui/deadlineschedule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace lab3 {
namespace {

using Nanos = DeadlineSchedule::Nanos;

constexpr Nanos kPeriod = 10'000'000; // 10 ms
constexpr Nanos kStart = 5'000'000'000;

// One countdown started at kStart: the moments its turns come (each taking
// whatever is due then) and the deadlines it has after each.
TEST(DeadlineSchedule, KeepsTheGridOfItsStartAndSkipsWhatWasMissed)
{
    struct Row {
        const char *what;
        std::vector<Nanos> turns;                  // after kStart
        std::vector<std::optional<Nanos>> taken;   // the deadline moved on to, after kStart; none: nothing due
    };
    const Row rows[] = {
        {"nothing is due a nanosecond early", {kPeriod - 1}, {std::nullopt}},
        {"due at its deadline, then one period on", {kPeriod}, {2 * kPeriod}},
        {"a late turn does not push the grid back", {kPeriod + 7'000'000, 2 * kPeriod + 1}, {2 * kPeriod, 3 * kPeriod}},
        {"once a turn, however late", {kPeriod + 9'999'999, kPeriod + 9'999'999}, {2 * kPeriod, std::nullopt}},
        {"a period late: once, then the next deadline ahead", {2 * kPeriod}, {3 * kPeriod}},
        {"periods missed: once, not a burst", {3 * kPeriod + 5'000'000, 3 * kPeriod + 5'000'000, 4 * kPeriod},
         {4 * kPeriod, std::nullopt, 5 * kPeriod}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        DeadlineSchedule schedule;
        schedule.add(1, kPeriod, kStart);
        ASSERT_EQ(schedule.deadline(1), kStart + kPeriod);
        for (std::size_t i = 0; i < row.turns.size(); ++i) {
            const std::optional<DeadlineSchedule::Id> due = schedule.takeDue(kStart + row.turns[i]);
            EXPECT_EQ(due.has_value(), row.taken[i].has_value()) << "turn " << i;
            if (row.taken[i]) {
                EXPECT_EQ(schedule.deadline(1), kStart + *row.taken[i]) << "turn " << i;
            }
            schedule.release(1);
        }
    }
}

TEST(DeadlineSchedule, TheEarliestGoesFirstAndTiesToTheEarlierCountdown)
{
    DeadlineSchedule schedule;
    schedule.add(1, 3 * kPeriod, kStart);
    schedule.add(2, kPeriod, kStart);
    schedule.add(3, kPeriod, kStart);
    EXPECT_EQ(schedule.earliest(), kStart + kPeriod);

    const Nanos turn = kStart + 3 * kPeriod;
    std::vector<DeadlineSchedule::Id> order;
    while (const auto id = schedule.takeDue(turn))
        order.push_back(*id);
    EXPECT_EQ(order, (std::vector<DeadlineSchedule::Id>{2, 3, 1}));
}

TEST(DeadlineSchedule, AHeldCountdownIsNeitherDueNorWaitedForUntilReleased)
{
    DeadlineSchedule schedule;
    schedule.add(1, kPeriod, kStart);
    schedule.add(2, 4 * kPeriod, kStart);
    ASSERT_EQ(schedule.takeDue(kStart + 3 * kPeriod), 1u);
    // Its handler outlasts the next deadline: still not due again, and the
    // timer waits for the other one.
    EXPECT_EQ(schedule.takeDue(kStart + 6 * kPeriod), 2u);
    schedule.release(2);
    EXPECT_EQ(schedule.takeDue(kStart + 6 * kPeriod), std::nullopt);
    EXPECT_EQ(schedule.earliest(), kStart + 8 * kPeriod);
    schedule.release(1);
    EXPECT_EQ(schedule.earliest(), kStart + 4 * kPeriod);
    EXPECT_EQ(schedule.takeDue(kStart + 6 * kPeriod), 1u);
    EXPECT_EQ(schedule.deadline(1), kStart + 7 * kPeriod);
}

TEST(DeadlineSchedule, RemovedCountdownsAreGoneAndReleasingThemIsHarmless)
{
    DeadlineSchedule schedule;
    schedule.add(1, kPeriod, kStart);
    ASSERT_EQ(schedule.takeDue(kStart + kPeriod), 1u);
    schedule.remove(1);
    schedule.release(1);
    EXPECT_EQ(schedule.size(), 0u);
    EXPECT_EQ(schedule.earliest(), std::nullopt);
    EXPECT_EQ(schedule.takeDue(kStart + 10 * kPeriod), std::nullopt);
}

// The longest interval a timer takes, 2^32 - 1 ms, after a long uptime: the
// deadline is exact, with no wrap and no cap.
TEST(DeadlineSchedule, TheLongestIntervalsKeepTheirTrueDeadline)
{
    constexpr Nanos kLongest = Nanos{std::numeric_limits<std::uint32_t>::max()} * 1'000'000;
    constexpr Nanos kTwoTo31Ms = (Nanos{1} << 31) * 1'000'000;
    constexpr Nanos kYearOfUptime = Nanos{365} * 24 * 3600 * 1'000'000'000;
    DeadlineSchedule schedule;
    schedule.add(1, kLongest, kYearOfUptime);
    schedule.add(2, kTwoTo31Ms, kYearOfUptime);
    EXPECT_EQ(schedule.deadline(1), kYearOfUptime + kLongest);
    EXPECT_EQ(schedule.earliest(), kYearOfUptime + kTwoTo31Ms);
    schedule.remove(2);
    EXPECT_EQ(schedule.earliest(), kYearOfUptime + kLongest);
    EXPECT_EQ(schedule.takeDue(kYearOfUptime + kLongest - 1), std::nullopt);
    EXPECT_EQ(schedule.takeDue(kYearOfUptime + kLongest), 1u);
    EXPECT_EQ(schedule.deadline(1), kYearOfUptime + 2 * kLongest);
}

} // namespace
} // namespace lab3
