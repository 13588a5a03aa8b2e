// The Qt backend of the cycle's timers: precise repeating countdowns, none
// for intervals Qt cannot hold, refusals as the timer error, and no tick
// after a cancel.
#include "ui/qtcountdowns.h"

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace lab3 {
namespace {

constexpr std::uint32_t kLargestQtInterval = std::numeric_limits<int>::max();

struct IntervalCase {
    std::uint32_t ms;
    bool startsPlatformTimer;
};

void PrintTo(const IntervalCase &c, std::ostream *out) { *out << c.ms << " ms"; }

class Intervals : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(Intervals, AboveQtsRangeRunSilentlyInsteadOfWrapping)
{
    QtCountdowns countdowns({});
    std::vector<int> asked;
    countdowns.setPlatformStart([&](int ms) {
        asked.push_back(ms);
        return countdowns.startPlatformTimer(ms);
    });
    const auto id = countdowns.start(GetParam().ms, [] {});
    EXPECT_EQ(countdowns.runningCountdowns(), 1u);
    const std::vector<int> expected =
        GetParam().startsPlatformTimer ? std::vector<int>{static_cast<int>(GetParam().ms)} : std::vector<int>{};
    EXPECT_EQ(asked, expected);
    countdowns.cancel(id);
    EXPECT_EQ(countdowns.runningCountdowns(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Edges, Intervals,
                         ::testing::Values(IntervalCase{1, true}, IntervalCase{kLargestQtInterval, true},
                                           IntervalCase{kLargestQtInterval + 1u, false},
                                           IntervalCase{std::numeric_limits<std::uint32_t>::max(), false}));

TEST(QtCountdowns, RefusedTimerIsTheTimerError)
{
    QtCountdowns countdowns({});
    countdowns.setPlatformStart([](int) { return 0; });
    try {
        countdowns.start(400, [] {});
        FAIL() << "no error";
    } catch (const TimerRefused &error) {
        EXPECT_STREQ(error.what(), "Not enough timers available");
    }
    EXPECT_EQ(countdowns.runningCountdowns(), 0u);
}

TEST(QtCountdowns, RepeatsUntilCancelledAndNeverTicksAfterwards)
{
    QtCountdowns countdowns({});
    int ticks = 0;
    const auto id = countdowns.start(1, [&] { ++ticks; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }));

    // Let it fall due while the thread is busy, then cancel before the loop
    // gets to it: the pending tick is dropped.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const int ticksAtCancel = ticks;
    countdowns.cancel(id);
    QTest::qWait(20);
    EXPECT_EQ(ticks, ticksAtCancel);
}

TEST(QtCountdowns, ErrorInATickGoesToTheReportAndTicksGoOn)
{
    std::vector<std::string> reports;
    QtCountdowns countdowns([&](const std::string &message) { reports.push_back(message); });
    int ticks = 0;
    countdowns.start(1, [&] {
        ++ticks;
        throw std::runtime_error("tick failed");
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }));
    EXPECT_EQ(reports.size(), static_cast<std::size_t>(ticks));
    EXPECT_EQ(reports.front(), "tick failed");
}

} // namespace
} // namespace lab3
