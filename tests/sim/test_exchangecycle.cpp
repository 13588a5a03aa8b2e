/*
 * Drives an ExchangeCycle through a CycleFixture on a virtual clock and checks what the five
 * indicators show, the phase (which of Timer1..3 are enabled) and each timer's due moment. The
 * fixture's start, stop and speed calls are the inputs, and at(t) moves the clock to t, running
 * the ticks that fall due on the way. A table test pairs every phase, reached by real inputs, with
 * every event and checks the result against the oracle's transition cells. Edge-case tests cover
 * repeated Start, Stop in each phase, speed changes including 0 and negative values, and
 * countdowns the clock refuses to start.
 */
#include "cycleoracle.h"
#include "cyclefixture.h"
#include "support/runstates.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace lab3;
using lab3::testing::CycleFixture;
using Millis = VirtualClock::Millis;
using S = State;

namespace {

using testsupport::States;
using testsupport::kAllBlack;
using testsupport::kAfterStart;
using testsupport::kAfterDelay;
using testsupport::kGreenHalf;
using testsupport::kRedHalf;

// A phase lists whether Timer1, Timer2 and Timer3 are enabled, in that order. Idle has none. The
// delay has only Timer1. Green pending has only Timer2, whose tick shows the green half. Red
// pending has only Timer3, whose tick shows the red half.
constexpr Phase kIdle{};
constexpr Phase kDelay{true, false, false};
constexpr Phase kGreenPending{false, true, false};
constexpr Phase kRedPending{false, false, true};

// Joins the state names with spaces, so a failed States comparison prints what the indicators
// actually showed.
std::string describe(const States &states)
{
    std::string text;
    for (State s : states)
        text += std::string(name(s)) + " ";
    return text;
}

// One moment of a timeline: what shows then, and, where given, the phase and
// when one timer (index 0 to 2 for Timer1..3) falls due.
struct Due {
    std::size_t timer;
    Millis at;
};
struct TimelineRow {
    Millis time;
    States states;
    // When left empty, the phase or due moment is not checked for that row.
    std::optional<Phase> phase = std::nullopt;
    std::optional<Due> due = std::nullopt;
};

// Always checks the states, and checks the phase and one timer's due moment only where the row
// gives them. EXPECT rather than ASSERT lets every mismatch in a row show.
void expectRow(const CycleFixture &f, const TimelineRow &row)
{
    EXPECT_EQ(f.states(), row.states) << describe(f.states());
    if (row.phase) {
        EXPECT_EQ(f.cycle.phase(), *row.phase);
    }
    if (row.due) {
        EXPECT_EQ(f.due()[row.due->timer], row.due->at) << "Timer" << row.due->timer + 1;
    }
}

} // namespace

// The parameter is the half period h in milliseconds.
class NormalRun : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(NormalRun, FollowsTheTimeline)
{
    const std::uint32_t h = GetParam();
    CycleFixture f;
    EXPECT_EQ(f.states(), kAllBlack);
    EXPECT_EQ(f.cycle.phase(), kIdle);
    // Speed is applied only when h differs from ExchangeCycle::kInitialHalfPeriodMs, so a matching
    // h runs on the built-in half period with no speed input at all.
    if (h != ExchangeCycle::kInitialHalfPeriodMs)
        f.speed(static_cast<std::int32_t>(h));
    // The start delay does not follow the speed: Timer1 keeps its 400 ms interval for every h.
    EXPECT_EQ(f.cycle.timer1().interval(), 400u);

    // Timer1 ends the delay at 400, then Timer2 and Timer3 alternate every h. With h = 250, the
    // green halves begin at 650, 1150 and 1650 and the red halves at 900 and 1400.
    const TimelineRow timeline[] = {
        {0, kAfterStart, kDelay},
        {400, kAfterDelay, kGreenPending},
        {400 + h, kGreenHalf, kRedPending},
        {400 + 2 * h, kRedHalf, kGreenPending},
        {400 + 3 * h, kGreenHalf, kRedPending},
        {400 + 4 * h, kRedHalf, kGreenPending},
        {400 + 5 * h, kGreenHalf, kRedPending},
    };
    f.start();
    // The clock first stops one millisecond short of each moment, which shows the tick lands
    // exactly at the moment and not earlier.
    for (const TimelineRow &row : timeline) {
        SCOPED_TRACE(row.time);
        // Just before the row's moment nothing has moved yet.
        if (row.time > 0) {
            const States before = f.states();
            f.at(row.time - 1);
            EXPECT_EQ(f.states(), before);
            f.at(row.time);
        }
        expectRow(f, row);
    }
    // Stop comes halfway through the last green half, while Timer3 is counting.
    f.at(400 + 5 * h + h / 2);
    f.stop();
    EXPECT_EQ(f.states(), kAllBlack);
    EXPECT_EQ(f.cycle.phase(), kIdle);
    // No countdown may be left running after Stop, and the wait to 400 + 20h shows that no stray
    // tick redraws the display.
    EXPECT_EQ(f.clock.runningCountdowns(), 0u);
    f.at(400 + 20 * h);
    EXPECT_EQ(f.states(), kAllBlack);
    EXPECT_TRUE(f.reports.empty());
}

INSTANTIATE_TEST_SUITE_P(HalfPeriods, NormalRun, ::testing::Values(400u, 250u, 1200u));

// Every phase is reached by real input; the tick cells are then exercised by
// running the tick's handler at a moment when its timer is enabled.
TEST(TransitionTable, EveryPhaseAndEvent)
{
    using Build = std::function<void(CycleFixture &)>;
    // Indexed by phase number, the bit sum Timer1 = 1, Timer2 = 2, Timer3 = 4. For index 6: Start
    // at 0, then again at 500, enables Timer1 due at 900. Timer2's tick at 800 enables Timer3, due
    // 1200. Timer1's tick at 900 enables Timer2 again, so Timer2 and Timer3 are both enabled.
    const Build builders[8] = {
        /* Idle */ [](CycleFixture &) {},
        /* Start delay */ [](CycleFixture &f) { f.start(); },
        /* Green pending */ [](CycleFixture &f) { f.start(); f.at(400); },
        /* Start delay + Green pending */ [](CycleFixture &f) { f.start(); f.at(500); f.start(); },
        /* Red pending */ [](CycleFixture &f) { f.start(); f.at(800); },
        /* Start delay + Red pending */ [](CycleFixture &f) { f.start(); f.at(900); f.start(); },
        /* Both pending: Start in the red half, Timer1 ends while Timer3 counts */
        [](CycleFixture &f) { f.start(); f.at(500); f.start(); f.at(900); },
        /* Start delay + Both pending */ [](CycleFixture &f) { f.start(); f.at(500); f.start(); f.at(950); f.start(); },
    };
    // Each cell gets a fresh fixture, so no cell depends on state left by another.
    for (int phase = 0; phase < 8; ++phase) {
        for (oracle::Event event : oracle::kEvents) {
            const oracle::Cell &cell = oracle::kTransitions[phase][static_cast<int>(event)];
            SCOPED_TRACE(std::string(oracle::phaseName(phase)) + ", " + oracle::eventName(event));
            CycleFixture f;
            builders[phase](f);
            const Phase p = f.cycle.phase();
            // Guards the builders: if one stops reaching its phase, the cell fails here instead of
            // being judged on the wrong phase.
            ASSERT_EQ((p.timer1 ? 1 : 0) | (p.timer2 ? 2 : 0) | (p.timer3 ? 4 : 0), phase);
            const Timer *timers[] = {&f.cycle.timer1(), &f.cycle.timer2(), &f.cycle.timer3()};
            // The event's value minus 2 turns tick1..tick3 into timer indexes 0..2, so the
            // impossible cell must be a tick of a disabled timer.
            if (!cell.possible) {
                // A tick of a disabled timer cannot happen.
                EXPECT_FALSE(timers[static_cast<int>(event) - 2]->enabled());
                continue;
            }
            // The builders end on tick moments, where a just-restarted timer's due moment equals
            // now plus interval. Moving 10 ms on makes a restart ("now") and a kept countdown
            // ("on") give different due moments.
            f.at(f.clock.now() + 10); // away from any tick
            const auto dueBefore = f.due();
            States expected = f.states();
            // Expected states are the current ones with the oracle's steps for this event written
            // over them; indicators the event does not name keep their state.
            for (const auto &[indicator, state] : oracle::stepsOf(event))
                expected[static_cast<std::size_t>(indicator)] = state;

            // The handler is called directly inside clock.dispatch, so a tick cell can be tested
            // at a moment when its timer is enabled but not due.
            f.clock.dispatch([&] {
                switch (event) {
                case oracle::Event::start: f.cycle.Button1Click(); break;
                case oracle::Event::stop: f.cycle.Button2Click(); break;
                case oracle::Event::tick1: f.cycle.Timer1Timer(); break;
                case oracle::Event::tick2: f.cycle.Timer2Timer(); break;
                case oracle::Event::tick3: f.cycle.Timer3Timer(); break;
                }
            });
            EXPECT_EQ(f.states(), expected) << describe(f.states());
            const auto dueAfter = f.due();
            for (int t = 0; t < 3; ++t) {
                SCOPED_TRACE("Timer" + std::to_string(t + 1));
                // off means disabled with no due moment; now means restarted, due one interval
                // from now; on means still counting toward the due moment it had before.
                switch (cell.timers[t]) {
                case oracle::Countdown::off:
                    EXPECT_FALSE(timers[t]->enabled());
                    EXPECT_FALSE(dueAfter[t].has_value());
                    break;
                case oracle::Countdown::now:
                    EXPECT_TRUE(timers[t]->enabled());
                    EXPECT_EQ(dueAfter[t], f.clock.now() + timers[t]->interval());
                    break;
                case oracle::Countdown::on:
                    EXPECT_TRUE(timers[t]->enabled());
                    // An "on" timer must already have had a due moment; otherwise two empty values
                    // would compare equal and prove nothing.
                    ASSERT_TRUE(dueBefore[t].has_value());
                    EXPECT_EQ(dueAfter[t], dueBefore[t]);
                    break;
                }
            }
        }
    }
}

// A second Start during the delay leaves Timer1 due at 400, not at 250 + 400 = 650, and leaves the
// display as the first Start set it.
TEST(CycleEdgeCases, StartTwiceInTheDelayKeepsTheFirstTick)
{
    CycleFixture f;
    f.start();
    f.at(250);
    f.start();
    EXPECT_EQ(f.due()[0], 400u);
    f.at(399);
    EXPECT_EQ(f.states(), kAfterStart);
    f.at(400);
    EXPECT_EQ(f.states(), kAfterDelay);
}

TEST(CycleEdgeCases, StopInIdleChangesNothing)
{
    CycleFixture f;
    f.stop();
    EXPECT_EQ(f.states(), kAllBlack);
    EXPECT_EQ(f.cycle.phase(), kIdle);
}

// Stop blanks the display but does not disable Timer1, so its tick at 400 still starts the halves
// on the blanked indicators. Only the Stop at 1300, made after the delay, goes idle for good.
TEST(CycleEdgeCases, StopDuringTheDelayLeavesTimer1Running)
{
    CycleFixture f;
    f.start();
    f.at(150);
    f.stop();
    EXPECT_EQ(f.states(), kAllBlack);
    EXPECT_EQ(f.cycle.phase(), kDelay);
    f.at(400);
    EXPECT_EQ(f.states(), (States{S::green, S::green_green, S::black, S::black, S::black}));
    f.at(800);
    EXPECT_EQ(f.states(), (States{S::green, S::green_green, S::green, S::black, S::green}));
    f.at(1200);
    EXPECT_EQ(f.states(), (States{S::green, S::green_red, S::red, S::black, S::red}));
    f.at(1300);
    f.stop();
    EXPECT_EQ(f.cycle.phase(), kIdle);
    f.at(3000);
    EXPECT_EQ(f.states(), kAllBlack);
}

TEST(CycleEdgeCases, StartAgainBeforeTheDelayEndsAfterAStop)
{
    CycleFixture f;
    f.start();
    f.at(100);
    f.stop();
    // The second Start comes after Stop while Timer1 is still counting, so it sets the pictures
    // again but does not restart the delay.
    f.at(200);
    f.start();
    EXPECT_EQ(f.states(), kAfterStart);
    EXPECT_EQ(f.due()[0], 400u); // not moved by the second Start
}

// Start again in the middle of a half, at p: the half in course ends when it
// was due (d), Timer1 ticks unseen at p + 400, and the halves go on from d.
struct StartDuringAHalf {
    const char *name;
    TimelineRow before;               // at p, before the second Start
    std::vector<TimelineRow> after;   // from p on, after it
};

// gtest prints a parameter through this overload, so failures and test names show the case name
// instead of raw bytes.
void PrintTo(const StartDuringAHalf &c, std::ostream *os) { *os << c.name; }

// Traced for RedHalf: Timer2 still ends the red half at 1600. Timer1's tick at 1700 sets Timer2
// due at 2100. Timer3's tick at 2000 leaves that due moment as it is, so the red half from 2000
// lasts only 100 ms before the 400 ms halves go on from 2100.
const StartDuringAHalf kStartsDuringAHalf[] = {
    // Timer2 due at d = 1600 (red half since 1200); Start at p = 1300.
    {"RedHalf",
     {1300, kRedHalf, std::nullopt, Due{1, 1600}},
     {
         {1300, {S::green, S::green_red, S::green, S::green, S::red}},
         {1600, kGreenHalf, std::nullopt, Due{2, 2000}},
         // p + 400: Timer1 ticks, nothing visible, Timer2 starts counting.
         {1700, kGreenHalf, Phase{false, true, true}, Due{1, 2100}},
         // d + 400: red half, Timer2 stays due at p + 800.
         {2000, kRedHalf, kGreenPending, Due{1, 2100}},
         {2100, kGreenHalf, std::nullopt, Due{2, 2500}},
         {2500, kRedHalf, std::nullopt, Due{1, 2900}},
     }},
    // Timer3 due at d = 1200 (green half since 800); Start at p = 900.
    {"GreenHalf",
     {900, kGreenHalf},
     {
         {900, kGreenHalf},
         {1200, kRedHalf, std::nullopt, Due{1, 1600}},
         // p + 400
         {1300, {S::green, S::green_green, S::red, S::green, S::red}, kGreenPending},
         {1600, kGreenHalf, std::nullopt, Due{2, 2000}},
     }},
};

class StartDuring : public ::testing::TestWithParam<StartDuringAHalf> {};

TEST_P(StartDuring, KeepsTheHalfInCourseAndTheRhythm)
{
    const StartDuringAHalf &c = GetParam();
    CycleFixture f;
    f.start();
    f.at(c.before.time);
    expectRow(f, c.before);
    // Stops a case whose first run never reached the half, since the rows after the second Start
    // would then test nothing.
    ASSERT_FALSE(::testing::Test::HasFailure()) << "the run did not reach the half";
    f.start();
    for (const TimelineRow &row : c.after) {
        SCOPED_TRACE(row.time);
        f.at(row.time);
        expectRow(f, row);
    }
}

INSTANTIATE_TEST_SUITE_P(CycleEdgeCases, StartDuring, ::testing::ValuesIn(kStartsDuringAHalf),
                         [](const auto &info) { return std::string(info.param.name); });

// A speed change restarts the pending timer from the moment of the change: Timer2, due at 800,
// becomes due at 700 + 420 = 1120.
TEST(CycleEdgeCases, SpeedChangeDuringAHalfRestartsItFromTheChange)
{
    CycleFixture f;
    f.start();
    f.at(700); // green pending, 300 of 400 gone
    f.speed(420);
    EXPECT_EQ(f.due()[1], 1120u);
    // Both half timers take the new interval; Timer1 keeps the delay's 400.
    EXPECT_EQ(f.cycle.timer3().interval(), 420u);
    EXPECT_EQ(f.cycle.timer1().interval(), 400u);
    f.at(900);
    f.speed(420); // same value: the half's end stays
    EXPECT_EQ(f.due()[1], 1120u);
    f.at(1120);
    EXPECT_EQ(f.states(), kGreenHalf);
    EXPECT_EQ(f.due()[2], 1540u);
}

// Speed 0 keeps the phase, but no tick follows, so the green half stays. At 10 000, speed(300)
// sets Timer3 due at 10 300. A second speed(0) freezes the display again, and Stop still goes
// idle.
TEST(CycleEdgeCases, SpeedZeroFreezesAndANewValueStartsFromThatMoment)
{
    CycleFixture f;
    f.start();
    f.at(1000); // green half, Timer3 due 1200
    f.speed(0);
    EXPECT_EQ(f.cycle.phase(), kRedPending);
    f.at(10'000);
    EXPECT_EQ(f.states(), kGreenHalf);
    f.speed(300);
    EXPECT_EQ(f.due()[2], 10'300u);
    f.speed(0);
    f.at(20'000);
    f.stop();
    EXPECT_EQ(f.cycle.phase(), kIdle);
    EXPECT_EQ(f.states(), kAllBlack);
}

// Speed 0 before Start does not touch the delay. Timer1 still ticks at 400, then the display waits
// in green pending until speed(100) at 60 000 brings the green half at 60 100.
TEST(CycleEdgeCases, StartWithSpeedZeroStopsAfterTheDelay)
{
    CycleFixture f;
    f.speed(0);
    f.start();
    f.at(400);
    EXPECT_EQ(f.states(), kAfterDelay);
    EXPECT_EQ(f.cycle.phase(), kGreenPending);
    f.at(60'000);
    EXPECT_EQ(f.states(), kAfterDelay);
    f.speed(100);
    f.at(60'100);
    EXPECT_EQ(f.states(), kGreenHalf);
}

TEST(CycleEdgeCases, NegativeSpeedIsAnIntervalOfNearly50Days)
{
    CycleFixture f;
    f.start();
    f.at(1000);
    f.speed(-20);
    // The speed is stored as an unsigned interval, so -20 becomes 2^32 - 20 ms.
    EXPECT_EQ(f.cycle.timer2().interval(), 0xFFFFFFECu);
    EXPECT_EQ(f.cycle.timer3().interval(), 0xFFFFFFECu);
    f.speed(INT32_MIN);
    // INT32_MIN becomes 2^31 = 2 147 483 648 ms, about 24.9 days. A 24-day wait (2 073 600 000 ms)
    // therefore still shows the green half.
    EXPECT_EQ(f.cycle.timer3().interval(), 0x80000000u);
    f.at(1000 + 24ull * 24 * 3600 * 1000);
    EXPECT_EQ(f.states(), kGreenHalf);
}

TEST(CycleEdgeCases, SpeedChangeWhileBothPendingMakesThemFallDueTogether)
{
    CycleFixture f;
    f.start();
    f.at(500);
    f.start();
    f.at(900);
    ASSERT_EQ(f.cycle.phase(), (Phase{false, true, true}));
    // Both pending timers restart from 900 with 300 ms, so both fall due at 1200.
    f.speed(300);
    EXPECT_EQ(f.due()[1], 1200u);
    EXPECT_EQ(f.due()[2], 1200u);
    f.at(1200);
    // One after the other at the same moment: green then red, or red then green.
    EXPECT_TRUE(f.states() == kGreenHalf || f.states() == kRedHalf);
    const Phase p = f.cycle.phase();
    EXPECT_NE(p.timer2, p.timer3);
    EXPECT_FALSE(p.timer1);
    // The timer that ticks last decides. If Timer3 ticked last, red shows and Timer2 is due at
    // 1500. If Timer2 ticked last, green shows and Timer3 is due at 1500.
    if (p.timer2) {
        EXPECT_EQ(f.states(), kRedHalf);
        EXPECT_EQ(f.due()[1], 1500u);
    } else {
        EXPECT_EQ(f.states(), kGreenHalf);
        EXPECT_EQ(f.due()[2], 1500u);
    }
}

TEST(CycleEdgeCases, SpeedChangeInIdleOrDelayOnlyStores)
{
    CycleFixture f;
    f.speed(100);
    EXPECT_EQ(f.clock.runningCountdowns(), 0u);
    f.start();
    f.at(200);
    f.speed(150);
    EXPECT_EQ(f.due()[0], 400u);
    f.at(400);
    // Timer2 takes the speed stored during the delay when Timer1's tick enables it: 400 + 150 =
    // 550.
    EXPECT_EQ(f.due()[1], 550u);
}

// A refused countdown stops its handler at that step; what came before stays.
TEST(Refusal, AtEveryPlaceACountdownStarts)
{
    // Each row gives the input whose countdown is refused and what must remain: states and phase
    // as far as the handler got, which timers are counting, and each timer's interval.
    struct Row {
        const char *where;
        std::function<void(CycleFixture &)> before;   // reach the moment
        std::function<void(CycleFixture &)> refused;  // the input that asks for the countdown
        States states;                                // after the refusal
        Phase phase;
        // Counting is separate from enabled: a refused timer stays enabled in the phase but does
        // not count.
        std::array<bool, 3> counting;
        std::array<std::uint32_t, 3> intervals;
    };
    const Row rows[] = {
        {"Start enabling Timer1", [](CycleFixture &) {}, [](CycleFixture &f) { f.start(); }, kAfterStart, kDelay,
         {false, false, false}, {400, 400, 400}},
        {"Timer1 tick enabling Timer2", [](CycleFixture &f) { f.start(); }, [](CycleFixture &f) { f.at(400); },
         kAfterDelay, kGreenPending, {false, false, false}, {400, 400, 400}},
        {"Timer2 tick enabling Timer3", [](CycleFixture &f) { f.start(); f.at(400); },
         [](CycleFixture &f) { f.at(800); }, kGreenHalf, kRedPending, {false, false, false}, {400, 400, 400}},
        {"Timer3 tick enabling Timer2", [](CycleFixture &f) { f.start(); f.at(800); },
         [](CycleFixture &f) { f.at(1200); }, kRedHalf, kGreenPending, {false, false, false}, {400, 400, 400}},
        {"speed change re-timing Timer2", [](CycleFixture &f) { f.start(); f.at(500); },
         [](CycleFixture &f) { f.speed(300); }, kAfterDelay, kGreenPending, {false, false, false}, {400, 300, 400}},
        {"speed change re-timing Timer3", [](CycleFixture &f) { f.start(); f.at(900); },
         [](CycleFixture &f) { f.speed(300); }, kGreenHalf, kRedPending, {false, false, false}, {400, 300, 300}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.where);
        CycleFixture f;
        row.before(f);
        // refuseNext makes only the next countdown start fail, and the cycle must report that
        // failure exactly once.
        f.clock.refuseNext();
        row.refused(f);
        EXPECT_EQ(f.reports, std::vector<std::string>{"Not enough timers available"});
        EXPECT_EQ(f.states(), row.states) << describe(f.states());
        EXPECT_EQ(f.cycle.phase(), row.phase);
        const Timer *timers[] = {&f.cycle.timer1(), &f.cycle.timer2(), &f.cycle.timer3()};
        for (int t = 0; t < 3; ++t) {
            EXPECT_EQ(timers[t]->counting(), row.counting[t]) << "Timer" << t + 1;
            EXPECT_EQ(timers[t]->interval(), row.intervals[t]) << "Timer" << t + 1;
        }
        // The silent timer freezes the display.
        const States frozen = f.states();
        // Five seconds on, no tick comes and the single report is not repeated.
        f.at(f.clock.now() + 5000);
        EXPECT_EQ(f.states(), frozen);
        EXPECT_EQ(f.reports.size(), 1u);
    }
}

TEST(Refusal, SilentTimer1StaysSilentForTheRun)
{
    CycleFixture f;
    f.clock.refuseNext();
    f.start();
    f.at(1000);
    f.stop();
    // Stop in the delay leaves Timer1 enabled, so this Start finds it enabled and still starts no
    // countdown.
    f.start(); // enabling an enabled timer does nothing
    EXPECT_EQ(f.states(), kAfterStart);
    f.at(10'000);
    EXPECT_EQ(f.states(), kAfterStart);
    EXPECT_FALSE(f.cycle.timer1().counting());
}

TEST(Refusal, StopThenStartOrANewSpeedRevivesAFrozenHalf)
{
    CycleFixture f;
    f.start();
    f.at(400);
    f.clock.refuseNext();
    f.at(800); // Timer3 refused: frozen in the green half
    f.speed(300);
    // The speed change restarts the frozen Timer3 from 800: 800 + 300 = 1100.
    EXPECT_EQ(f.due()[2], 1100u);
    f.at(1100);
    EXPECT_EQ(f.states(), kRedHalf);

    f.clock.refuseNext();
    f.at(1400); // Timer3 refused again
    f.stop();
    // Start enables Timer1 afresh, due at 1400 + 400 = 1800. Its tick then enables Timer2 with the
    // stored 300 ms, giving the green half at 2100.
    f.start();
    f.at(1800);
    EXPECT_EQ(f.states(), kAfterDelay);
    f.at(2100);
    EXPECT_EQ(f.states(), kGreenHalf);
}
