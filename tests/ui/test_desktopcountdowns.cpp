// The contract of the window's countdowns, held by both backends: Qt's precise
// timers and the timerfd. Times are read on the service's own clock and only
// bound from below (a countdown never falls due early); how precise each
// backend is, is for the bench.
#include "ui/desktopcountdowns.h"

#include <QEventLoop>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace lab3 {

// Names the backend in a failing case.
void PrintTo(CountdownBackend backend, std::ostream *out) { *out << countdownBackendName(backend); }

namespace {

constexpr std::uint64_t kMicrosPerMilli = 1000;
constexpr int kWaitMs = 10'000; // only a broken backend takes this long

class Countdowns : public ::testing::TestWithParam<CountdownBackend> {
protected:
    void SetUp() override
    {
        countdowns = makeDesktopCountdowns(GetParam(), [this](const std::string &message) {
            reports.push_back(message);
        });
        ASSERT_EQ(countdowns->backend(), GetParam()) << "the backend cannot be had here";
    }

    std::uint64_t now() const { return countdowns->elapsedMicros(); }

    // Nothing is due and the loop has run for `ms`.
    void idleFor(int ms) { QTest::qWait(ms); }

    std::vector<std::string> reports;
    std::unique_ptr<DesktopCountdowns> countdowns;
};

std::string backendName(const ::testing::TestParamInfo<CountdownBackend> &info)
{
    return info.param == CountdownBackend::timerFd ? "timerfd" : "QtPrecise";
}

INSTANTIATE_TEST_SUITE_P(Backends, Countdowns,
                         ::testing::Values(CountdownBackend::qtPrecise, CountdownBackend::timerFd), backendName);

TEST_P(Countdowns, RepeatsUntilCancelledAndNeverTicksAfterwards)
{
    int ticks = 0;
    const auto id = countdowns->start(1, [&] { ++ticks; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, kWaitMs));

    // Let it fall due while the thread is busy, then cancel before the loop
    // gets to it: the pending tick is dropped.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const int ticksAtCancel = ticks;
    countdowns->cancel(id);
    idleFor(20);
    EXPECT_EQ(ticks, ticksAtCancel);
    EXPECT_EQ(countdowns->runningCountdowns(), 0u);
}

TEST_P(Countdowns, DeliversOnlyFromTheEventLoopAndNeverEarly)
{
    constexpr std::uint32_t kMs = 5;
    std::vector<std::uint64_t> ticks;
    const std::uint64_t started = now();
    const auto id = countdowns->start(kMs, [&] { ticks.push_back(now()); });
    // Due twice over, but the loop has not run.
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * kMs));
    EXPECT_TRUE(ticks.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.size() >= 3; }, kWaitMs));
    countdowns->cancel(id);
    for (std::size_t i = 0; i < ticks.size(); ++i)
        EXPECT_GE(ticks[i], started + (i + 1) * kMs * kMicrosPerMilli) << "tick " << i << " came early";
}

TEST_P(Countdowns, ErrorInATickGoesToTheReportAndTicksGoOn)
{
    int ticks = 0;
    countdowns->start(1, [&] {
        ++ticks;
        throw std::runtime_error("tick failed");
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 2; }, kWaitMs));
    EXPECT_EQ(reports.size(), static_cast<std::size_t>(ticks));
    EXPECT_EQ(reports.front(), "tick failed");
}

// Two countdowns due in the same turn of the loop: the first one's handler
// cancels the second, and itself.
TEST_P(Countdowns, ACountdownCancelledInAHandlerIsNotDeliveredThoughDue)
{
    int firstTicks = 0;
    int secondTicks = 0;
    std::optional<CountdownService::Id> first;
    std::optional<CountdownService::Id> second;
    first = countdowns->start(2, [&] {
        ++firstTicks;
        countdowns->cancel(*second);
        countdowns->cancel(*first);
    });
    second = countdowns->start(2, [&] { ++secondTicks; });
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstTicks > 0; }, kWaitMs));
    idleFor(20);
    EXPECT_EQ(firstTicks, 1);
    EXPECT_EQ(secondTicks, 0);
    EXPECT_EQ(countdowns->runningCountdowns(), 0u);
}

// A handler hands over to a new countdown, as the cycle's halves do: the new
// one counts its full interval from its start, and is not delivered in the
// turn that started it.
TEST_P(Countdowns, ACountdownStartedInAHandlerCountsItsFullInterval)
{
    constexpr std::uint32_t kHandOverMs = 15;
    int handOvers = 0;
    std::vector<std::uint64_t> startedAt;
    std::vector<std::uint64_t> dueAt;
    std::optional<CountdownService::Id> running;
    std::function<void()> handOver = [&] {
        dueAt.push_back(now());
        countdowns->cancel(*running);
        if (++handOvers == 4)
            return;
        startedAt.push_back(now());
        running = countdowns->start(kHandOverMs, handOver);
    };
    startedAt.push_back(now());
    running = countdowns->start(kHandOverMs, handOver);
    ASSERT_TRUE(QTest::qWaitFor([&] { return handOvers == 4; }, kWaitMs));
    ASSERT_EQ(dueAt.size(), 4u);
    for (std::size_t i = 0; i < dueAt.size(); ++i)
        EXPECT_GE(dueAt[i], startedAt[i] + kHandOverMs * kMicrosPerMilli) << "hand-over " << i << " came early";
    EXPECT_EQ(countdowns->runningCountdowns(), 0u);
}

// A handler that runs a nested loop (as the modal error box does): the other
// countdowns go on being delivered in it, but the handler's own countdown is
// not delivered inside itself.
TEST_P(Countdowns, NestedLoopDeliversTheOthersButNeverTheHandlerInsideItself)
{
    int depth = 0;
    int deepest = 0;
    int nestedTicks = 0;
    int otherTicks = 0;
    int otherTicksInside = 0;
    const auto id = countdowns->start(1, [&] {
        deepest = std::max(deepest, ++depth);
        if (++nestedTicks == 1) {
            const int before = otherTicks;
            const bool delivered = QTest::qWaitFor([&] { return otherTicks >= before + 3; }, kWaitMs);
            otherTicksInside = delivered ? otherTicks - before : 0;
        }
        --depth;
    });
    const auto other = countdowns->start(1, [&] { ++otherTicks; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return nestedTicks >= 3; }, kWaitMs));
    countdowns->cancel(id);
    countdowns->cancel(other);
    EXPECT_GE(otherTicksInside, 3);
    EXPECT_EQ(deepest, 1);
}

// 2^31 ms and more: running, but never due, beside a short one that ticks.
TEST_P(Countdowns, IntervalsOf2To31MsAndMoreNeverFallDue)
{
    int longTicks = 0;
    int shortTicks = 0;
    const std::uint32_t longIntervals[] = {std::uint32_t{1} << 31, std::numeric_limits<std::uint32_t>::max()};
    std::vector<CountdownService::Id> ids;
    for (const std::uint32_t ms : longIntervals)
        ids.push_back(countdowns->start(ms, [&] { ++longTicks; }));
    ids.push_back(countdowns->start(2, [&] { ++shortTicks; }));
    EXPECT_EQ(countdowns->runningCountdowns(), 3u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shortTicks >= 5; }, kWaitMs));
    EXPECT_EQ(longTicks, 0);
    for (const auto id : ids)
        countdowns->cancel(id);
    EXPECT_EQ(countdowns->runningCountdowns(), 0u);
}

// The timer contract on top of the service: a 40 ms timer started, changed
// at once, and where its next tick may fall.
TEST_P(Countdowns, TimerRulesHold)
{
    constexpr std::uint32_t kInterval = 40;
    struct Row {
        const char *what;
        std::function<void(Timer &)> change;
        bool restarts;          // a new countdown from the change on
        bool ticks;             // or silence
        std::uint32_t interval; // what the next tick counts
    };
    const Row rows[] = {
        {"enabling again does nothing", [](Timer &t) { t.setEnabled(true); }, false, true, kInterval},
        {"the same interval does nothing", [](Timer &t) { t.setInterval(kInterval); }, false, true, kInterval},
        {"another interval restarts from now", [](Timer &t) { t.setInterval(kInterval / 2); }, true, true,
         kInterval / 2},
        {"disable then enable restarts a full interval", [](Timer &t) {
             t.setEnabled(false);
             t.setEnabled(true);
         }, true, true, kInterval},
        {"interval 0 stops it but keeps it enabled", [](Timer &t) { t.setInterval(0); }, true, false, 0},
        {"disabling stops it", [](Timer &t) { t.setEnabled(false); }, true, false, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        Timer timer(*countdowns);
        std::vector<std::uint64_t> ticks;
        timer.setInterval(kInterval);
        timer.setOnTimer([&] { ticks.push_back(now()); });
        const std::uint64_t started = now();
        timer.setEnabled(true);
        const auto before = timer.countdown();
        ASSERT_TRUE(before.has_value());

        std::this_thread::sleep_for(std::chrono::milliseconds(kInterval / 4));
        const std::uint64_t changed = now();
        row.change(timer);
        EXPECT_EQ(timer.countdown() != before, row.restarts);
        if (!row.ticks) {
            EXPECT_FALSE(timer.counting());
            idleFor(int(3 * kInterval));
            EXPECT_TRUE(ticks.empty());
            EXPECT_EQ(countdowns->runningCountdowns(), 0u);
            continue;
        }
        EXPECT_TRUE(timer.enabled());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ticks.empty(); }, kWaitMs));
        const std::uint64_t from = row.restarts ? changed : started;
        EXPECT_GE(ticks.front(), from + row.interval * kMicrosPerMilli);
    }
    EXPECT_EQ(countdowns->runningCountdowns(), 0u);
}

// Timers may outlive the service in any order: they then keep their
// settings and never count.
TEST_P(Countdowns, TimersOutliveTheirService)
{
    Timer timer(*countdowns);
    timer.setOnTimer([] {});
    timer.setEnabled(true);
    EXPECT_EQ(countdowns->attachedTimers(), 1u);
    countdowns.reset();
    EXPECT_FALSE(timer.counting());
    timer.setInterval(5);
    EXPECT_FALSE(timer.counting());
    EXPECT_TRUE(timer.enabled());
}

} // namespace
} // namespace lab3
