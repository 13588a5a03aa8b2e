/*
 * Runs seeded random sequences of Start, Stop, speed changes and waits on a CycleFixture and on
 * oracle::Model side by side. After each event it compares the enabled flags, due moments and
 * intervals of the three timers and every indicator's state. A mismatch fails the test with the
 * seed and the full event history, so a run can be replayed.
 */
#include "cycleoracle.h"
#include "cyclefixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <sstream>

using namespace lab3;
using lab3::testing::CycleFixture;

namespace {

constexpr int kRuns = 200;
constexpr int kEventsPerRun = 400;
constexpr std::uint64_t kBaseSeed = 20261215;

// Speeds worth trying: the usual ones, ones equal to the start delay, 0,
// values that make ticks coincide, and intervals no run lives to see.
constexpr std::int32_t kSpeeds[] = {400, 400, 20, 100, 200, 250, 399, 401, 800, 1, 0, -20, INT32_MIN, INT32_MAX};

// Builds one line per difference between fixture and model; an empty result means they agree.
std::string compare(const CycleFixture &f, const oracle::Model &m)
{
    std::ostringstream out;
    const Phase p = f.cycle.phase();
    const std::array<bool, 3> enabled{p.timer1, p.timer2, p.timer3};
    const auto due = f.due();
    const Timer *timers[] = {&f.cycle.timer1(), &f.cycle.timer2(), &f.cycle.timer3()};
    for (int t = 0; t < 3; ++t) {
        if (enabled[t] != m.enabled[t])
            out << "Timer" << t + 1 << " enabled " << enabled[t] << ", expected " << m.enabled[t] << "\n";
        if (due[t] != m.due[t])
            out << "Timer" << t + 1 << " due " << (due[t] ? std::to_string(*due[t]) : "never") << ", expected "
                << (m.due[t] ? std::to_string(*m.due[t]) : "never") << "\n";
        if (timers[t]->interval() != m.interval[t])
            out << "Timer" << t + 1 << " interval " << timers[t]->interval() << ", expected " << m.interval[t]
                << "\n";
    }
    const auto states = f.states();
    for (Indicator indicator : kIndicators) {
        const auto i = static_cast<std::size_t>(indicator);
        if (states[i] != m.states[i])
            out << name(indicator) << " is " << name(states[i]) << ", expected " << name(m.states[i]) << "\n";
    }
    return out.str();
}

} // namespace

// Random Start, Stop, speed changes and waits, checked after every event
// against the oracle. Set LAB3_SEED to replay one run.
TEST(RandomRun, AgreesWithTheOracleAfterEveryEvent)
{
    std::uint64_t first = kBaseSeed;
    int runs = kRuns;
    // LAB3_SEED replaces the base seed and runs only that single run.
    if (const char *seed = std::getenv("LAB3_SEED")) {
        first = std::strtoull(seed, nullptr, 10);
        runs = 1;
    }
    for (int run = 0; run < runs; ++run) {
        // Runs use consecutive seeds from the first one, so the failing seed printed later is
        // enough to replay a run.
        const std::uint64_t seed = first + static_cast<std::uint64_t>(run);
        std::mt19937_64 random(seed);
        CycleFixture f;
        oracle::Model model;
        std::string history;
        for (int step = 0; step < kEventsPerRun; ++step) {
            // choice 0 to 1 is Start, 2 is Stop, 3 is a speed change, and 4 to 9 is a wait, which
            // gives 60% waits.
            const int choice = static_cast<int>(random() % 10);
            std::ostringstream what;
            what << "t=" << f.clock.now() << " ";
            if (choice < 2) {
                what << "Start";
                f.start();
                model.apply(oracle::Event::start);
            } else if (choice < 3) {
                what << "Stop";
                f.stop();
                model.apply(oracle::Event::stop);
            } else if (choice < 4) {
                const std::int32_t speed = kSpeeds[random() % std::size(kSpeeds)];
                what << "speed " << speed;
                f.speed(speed);
                model.speed(speed);
            } else {
                // Mostly short waits, sometimes to exactly the next due moment.
                std::uint64_t wait = random() % 500;
                // On choice 9, the wait goes to a due moment less than 5000 ms away. If several
                // qualify, the last timer in order wins, which lands the clock exactly on a tick.
                if (choice == 9) {
                    const auto due = f.due();
                    for (const auto &d : due) {
                        if (d && *d - f.clock.now() < 5000)
                            wait = *d - f.clock.now();
                    }
                }
                what << "wait " << wait;
                f.at(f.clock.now() + wait);
                // The model's clock is moved by the same wait, so both stay on the same moment.
                model.advanceTo(model.now + wait);
            }
            history += what.str() + "\n";
            const std::string mismatch = compare(f, model);
            // FAIL returns from the test body, so the first mismatch ends all remaining runs.
            if (!mismatch.empty()) {
                FAIL() << "seed " << seed << " (replay with LAB3_SEED=" << seed << "), step " << step << "\n"
                       << mismatch << "events:\n"
                       << history;
            }
            // A report, such as a refused countdown, is never expected here, since nothing calls
            // refuseNext.
            ASSERT_TRUE(f.reports.empty()) << "seed " << seed;
        }
    }
}
