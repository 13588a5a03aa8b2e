// What the timerfd backend adds to the contract: deadlines on a fixed grid
// whatever the handlers cost, no burst after a stall, the true deadline of the
// longest intervals armed in the kernel, nothing armed while idle, and the
// fallback to Qt's timers where the kernel gives no timerfd. Read on the
// service's own clock and the kernel's own setting, never against a
// wall-clock threshold.
#include "ui/timerfdcountdowns.h"

#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace lab3 {
namespace {

constexpr std::uint64_t kMicrosPerMilli = 1000;
constexpr int kWaitMs = 10'000; // only a broken backend takes this long

class TimerFd : public ::testing::Test {
protected:
    void SetUp() override
    {
        countdowns = TimerFdCountdowns::create({});
        ASSERT_NE(countdowns, nullptr) << "no timerfd here";
    }

    std::uint64_t now() const { return countdowns->elapsedMicros(); }

    // Keeps the thread busy, as a slow handler would.
    void busyFor(std::uint64_t micros) const
    {
        const std::uint64_t until = now() + micros;
        while (now() < until) {
        }
    }

    // The deadline the kernel holds is `due`, give or take the moment between
    // reading the timerfd and the clock.
    void expectArmedAt(std::uint64_t due) const
    {
        constexpr std::uint64_t kReadBack = 1'000'000;
        const std::optional<std::uint64_t> armed = countdowns->armedMicros();
        ASSERT_TRUE(armed.has_value()) << "nothing armed";
        EXPECT_GE(*armed + 1, due);
        EXPECT_LE(*armed, due + kReadBack);
    }

    std::unique_ptr<TimerFdCountdowns> countdowns;
};

// A 20 ms countdown whose handler takes 12 ms of each period, and beside it
// one of 8 periods started just after it. Each expiry of the busy one is on
// the grid of its start, and it has passed its 8th when the long one falls
// due: a countdown re-armed from the end of its handler would have managed
// five.
TEST_F(TimerFd, ABusyHandlerDoesNotMoveTheGrid)
{
    constexpr std::uint64_t kPeriodMs = 20;
    constexpr std::uint64_t kPeriod = kPeriodMs * kMicrosPerMilli;
    constexpr std::uint64_t kPeriods = 8;
    std::vector<std::uint64_t> nextDue; // as seen by each handler of the busy one
    std::optional<std::uint64_t> busyNextWhenLongFell;

    std::optional<CountdownService::Id> busy;
    busy = countdowns->start(kPeriodMs, [&] {
        nextDue.push_back(*countdowns->nextDueMicros(*busy));
        busyFor(kPeriod * 6 / 10);
    });
    const std::uint64_t firstDue = *countdowns->nextDueMicros(*busy);
    const auto wide = countdowns->start(kPeriodMs * kPeriods, [&] {
        if (!busyNextWhenLongFell)
            busyNextWhenLongFell = countdowns->nextDueMicros(*busy);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return busyNextWhenLongFell.has_value(); }, kWaitMs));
    countdowns->cancel(*busy);
    countdowns->cancel(wide);

    ASSERT_FALSE(nextDue.empty());
    std::uint64_t previous = firstDue;
    for (const std::uint64_t due : nextDue) {
        EXPECT_EQ((due - firstDue) % kPeriod, 0u) << "off the grid by " << (due - firstDue) % kPeriod << " us";
        EXPECT_GT(due, previous);
        previous = due;
    }
    EXPECT_GE(*busyNextWhenLongFell, firstDue + kPeriods * kPeriod);
}

// A handler that stalls three and a half periods once: the expiry it missed
// comes once, then the countdown goes on from its next deadline ahead, on
// the same grid, rather than catching up in a burst.
TEST_F(TimerFd, AStallIsFollowedByOneExpiryNotABurst)
{
    constexpr std::uint64_t kPeriodMs = 10;
    constexpr std::uint64_t kPeriod = kPeriodMs * kMicrosPerMilli;
    std::vector<std::uint64_t> nextDue;
    std::optional<CountdownService::Id> id;
    id = countdowns->start(kPeriodMs, [&] {
        nextDue.push_back(*countdowns->nextDueMicros(*id));
        if (nextDue.size() == 2)
            busyFor(kPeriod * 35 / 10);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return nextDue.size() >= 4; }, kWaitMs));
    countdowns->cancel(*id);
    EXPECT_EQ((nextDue[2] - nextDue[1]) % kPeriod, 0u);
    EXPECT_GE(nextDue[2] - nextDue[1], 3 * kPeriod) << "the missed expiries came in a burst";
}

TEST_F(TimerFd, TheLongestIntervalsArmTheirTrueDeadline)
{
    for (const std::uint32_t ms : {std::uint32_t{1} << 31, std::numeric_limits<std::uint32_t>::max()}) {
        SCOPED_TRACE(ms);
        const std::uint64_t before = now();
        const auto id = countdowns->start(ms, [] {});
        const std::uint64_t after = now();
        const std::optional<std::uint64_t> due = countdowns->nextDueMicros(id);
        ASSERT_TRUE(due.has_value());
        EXPECT_GE(*due, before + ms * kMicrosPerMilli);
        EXPECT_LE(*due, after + ms * kMicrosPerMilli);
        expectArmedAt(*due);
        countdowns->cancel(id);
    }
}

TEST_F(TimerFd, ArmedOnTheEarliestDeadlineAndDisarmedWhenIdle)
{
    EXPECT_EQ(countdowns->armedMicros(), std::nullopt) << "armed with no countdown";
    const auto later = countdowns->start(60'000, [] {});
    const auto sooner = countdowns->start(30'000, [] {});
    expectArmedAt(*countdowns->nextDueMicros(sooner));
    countdowns->cancel(sooner);
    expectArmedAt(*countdowns->nextDueMicros(later));
    countdowns->cancel(later);
    EXPECT_EQ(countdowns->armedMicros(), std::nullopt);

    // A countdown that cancels itself in its handler leaves nothing armed.
    std::optional<CountdownService::Id> once;
    int ticks = 0;
    once = countdowns->start(1, [&] {
        ++ticks;
        countdowns->cancel(*once);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }, kWaitMs));
    EXPECT_EQ(countdowns->armedMicros(), std::nullopt);
    QTest::qWait(5);
    EXPECT_EQ(ticks, 1);
}

// Its expiries carry no slack; the thread's other timed waits get 1 ns
// instead of the default 50 us while it lives.
TEST_F(TimerFd, LowersTheThreadsTimerSlackWhileItLives)
{
    countdowns.reset();
    const int outside = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    ASSERT_GT(outside, 1);
    countdowns = TimerFdCountdowns::create({});
    EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), 1);
    countdowns.reset();
    EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), outside);
}

// Where the kernel gives no timerfd (here: no file descriptor is left), the
// window's countdowns are Qt's precise timers, and `lab3 --version` says so.
TEST(CountdownChoice, QtsTimersWhereTheKernelGivesNoTimerfd)
{
    EXPECT_EQ(availableCountdownBackend(), CountdownBackend::timerFd);
    EXPECT_EQ(makeDesktopCountdowns(CountdownBackend::timerFd, {})->backend(), CountdownBackend::timerFd);
    EXPECT_EQ(makeDesktopCountdowns(CountdownBackend::qtPrecise, {})->backend(), CountdownBackend::qtPrecise);

    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    const int lowestFree = open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    rlimit noneLeft = limit;
    noneLeft.rlim_cur = rlim_t(lowestFree);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &noneLeft), 0);
    const CountdownBackend available = availableCountdownBackend();
    const std::unique_ptr<DesktopCountdowns> made = makeDesktopCountdowns(CountdownBackend::timerFd, {});
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);

    EXPECT_EQ(available, CountdownBackend::qtPrecise);
    EXPECT_EQ(made->backend(), CountdownBackend::qtPrecise);
    EXPECT_EQ(countdownBackendName(available), "Qt precise timers");
    EXPECT_EQ(countdownBackendName(CountdownBackend::timerFd), "timerfd");
}

} // namespace
} // namespace lab3
