// What only the Qt backend of the cycle's timers does: no platform timer for
// intervals Qt cannot hold, and refusals as the timer error. The contract
// both backends keep is in test_desktopcountdowns.cpp.
#include "ui/qtcountdowns.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

namespace lab3 {
namespace {

// Qt keeps timer intervals in an int, so 2147483647 ms is the most it can hold.
constexpr std::uint32_t kLargestQtInterval = std::numeric_limits<int>::max();

// Each case pairs an interval with whether the platform start hook should be asked for it.
struct IntervalCase {
    std::uint32_t ms;
    bool startsPlatformTimer;
};

// Names each case by its interval in gtest's output.
void PrintTo(const IntervalCase &c, std::ostream *out) { *out << c.ms << " ms"; }

class Intervals : public ::testing::TestWithParam<IntervalCase> {};

// The hook records every interval it is asked for, then forwards to the real platform start. An
// interval above Qt's range still counts as one running countdown, but it asks the hook nothing,
// so the recorded list stays empty. Cancelling brings the count back to zero.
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

// 1 ms and the int maximum both reach the platform. One past the int maximum and the uint32
// maximum do not fit an int, so neither is passed on.
INSTANTIATE_TEST_SUITE_P(Edges, Intervals,
                         ::testing::Values(IntervalCase{1, true}, IntervalCase{kLargestQtInterval, true},
                                           IntervalCase{kLargestQtInterval + 1u, false},
                                           IntervalCase{std::numeric_limits<std::uint32_t>::max(), false}));

// A platform start that returns 0 is a refusal. start throws TimerRefused carrying that message,
// and no countdown is left running.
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

} // namespace
} // namespace lab3
