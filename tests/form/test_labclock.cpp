// The lab's own clock under the form: paused, every countdown keeps its
// remaining lab time and the platform has nothing running; slowed, lab time
// runs at a fraction of the platform's; a step delivers the next due event
// at once; and a run's trace in lab time is the same however it was paused.
#include "sessionfixture.h"

#include "form/clockwords.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace lab3;
using lab3::testing::SessionFixture;
using ::testing::ElementsAre;

namespace {

constexpr std::uint64_t kMs = 1000;
constexpr std::uint64_t kH = 400; // the default half-period

// "T2@800": the ticks recorded since `from`, with their lab times in ms.
std::vector<std::string> ticks(const SessionFixture &f, std::size_t from = 0)
{
    std::vector<std::string> seen;
    const auto events = f.session.trace().events;
    for (std::size_t i = from; i < events.size(); ++i)
        if (events[i].kind == TraceEventKind::tick)
            seen.push_back("T" + std::to_string(events[i].timer) + "@" + std::to_string(events[i].micros / kMs));
    return seen;
}

std::size_t recorded(const SessionFixture &f) { return f.session.trace().events.size(); }

std::optional<State> stateOf(const SessionFixture &f, Indicator indicator)
{
    return f.session.cycle().indicators().state(indicator);
}

struct ClockFace : lab3::testing::RecordingFace {
    int clockChanges = 0;
    void clockChanged() override { ++clockChanges; }
};

} // namespace

// Paused in the start delay, in a green half and in a red half: nothing
// happens however long it stands, the platform runs no countdown, and after
// the resume the pending event comes after its remaining time, then halves
// of the set length.
TEST(LabClock, APauseKeepsTheRemainingTimeOfEveryPhase)
{
    struct Case {
        const char *phase;
        std::uint64_t pauseAt;    // ms after Start, in lab (and platform) time
        std::uint64_t remaining;  // until the next event
        const char *next;         // that event's timer and lab time
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"start delay", 300, 100, "T1@400", {"T2@800", "T3@1200"}},
        {"green half", 1000, 200, "T3@1200", {"T2@1600", "T3@2000"}},
        {"red half", 1500, 100, "T2@1600", {"T3@2000", "T2@2400"}},
    };
    constexpr std::uint64_t kStood = 7000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.phase);
        SessionFixture f;
        f.session.click(Control::start);
        f.at(c.pauseAt);
        f.session.pauseClock();
        const auto shown = f.session.cycle().indicators();
        const std::size_t before = recorded(f);
        EXPECT_EQ(f.clock.runningCountdowns(), 0u);
        f.at(c.pauseAt + kStood);
        EXPECT_EQ(recorded(f), before);
        EXPECT_EQ(f.session.clock().elapsedMicros(), c.pauseAt * kMs);
        f.session.resumeClock();
        f.at(c.pauseAt + kStood + c.remaining - 1);
        EXPECT_EQ(recorded(f), before) << "due in lab time only after the remaining time";
        f.at(c.pauseAt + kStood + c.remaining);
        EXPECT_THAT(ticks(f, before), ElementsAre(c.next));
        f.at(c.pauseAt + kStood + c.remaining + 2 * kH);
        std::vector<std::string> expected{c.next};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(ticks(f, before), expected);
    }
}

// Step from a pause before each event of a normal run gives the next row of
// the run's timeline, at its own lab time, with no platform time passing.
TEST(LabClock, EachStepGivesTheNextStateOfTheRun)
{
    struct Row {
        const char *tick;
        std::optional<State> m, m1, circle, arow_l, arow_r;
    };
    const Row rows[] = {
        {"T1@400", State::green, State::green_green, State::green, State::green, State::black},
        {"T2@800", State::green, State::green_green, State::green, State::green, State::green},
        {"T3@1200", State::green, State::green_red, State::red, State::green, State::red},
        {"T2@1600", State::green, State::green_green, State::green, State::green, State::green},
        {"T3@2000", State::green, State::green_red, State::red, State::green, State::red},
    };
    SessionFixture f;
    f.session.click(Control::start);
    f.at(100);
    f.session.pauseClock();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.tick);
        const std::size_t before = recorded(f);
        f.session.stepClock();
        EXPECT_THAT(ticks(f, before), ElementsAre(row.tick));
        EXPECT_EQ(stateOf(f, Indicator::m), row.m);
        EXPECT_EQ(stateOf(f, Indicator::m1), row.m1);
        EXPECT_EQ(stateOf(f, Indicator::circle), row.circle);
        EXPECT_EQ(stateOf(f, Indicator::arow_l), row.arow_l);
        EXPECT_EQ(stateOf(f, Indicator::arow_r), row.arow_r);
        EXPECT_TRUE(f.session.clock().paused());
        EXPECT_EQ(f.clock.now(), 100u);
        EXPECT_EQ(f.clock.runningCountdowns(), 0u);
        EXPECT_EQ(f.face.calls.back(), "trace") << "a step is one handler, repainted";
    }
    // Resumed from the last step, the next half is a whole one.
    f.session.resumeClock();
    const std::size_t before = recorded(f);
    f.at(100 + kH);
    EXPECT_THAT(ticks(f, before), ElementsAre("T2@2400"));
}

// Step while running pauses first; with nothing counting it does nothing.
TEST(LabClock, AStepPausesARunningClockAndFindsNothingToDoWhenIdle)
{
    SessionFixture f;
    ClockFace face;
    f.session.listeners().add(&face);
    f.session.stepClock();
    EXPECT_FALSE(f.session.clock().paused());
    EXPECT_EQ(face.clockChanges, 0);
    EXPECT_TRUE(ticks(f).empty());

    f.session.click(Control::start);
    f.at(50);
    f.session.stepClock();
    EXPECT_TRUE(f.session.clock().paused());
    EXPECT_EQ(face.clockChanges, 1);
    EXPECT_THAT(ticks(f), ElementsAre("T1@400"));
    f.session.listeners().remove(&face);
}

// At 1/10, a 400 ms start delay lasts 4 s and each half ten times its
// length, while the trace shows the ideal lab times.
TEST(LabClock, SlowMotionDividesTheRateOfLabTime)
{
    SessionFixture f;
    f.session.setFieldValue(100);
    f.session.setSlowMotion(10);
    f.session.click(Control::start);
    f.at(3999);
    EXPECT_TRUE(ticks(f).empty());
    f.at(4000);
    EXPECT_THAT(ticks(f), ElementsAre("T1@400"));
    f.at(4999);
    EXPECT_THAT(ticks(f), ElementsAre("T1@400"));
    f.at(6000);
    EXPECT_THAT(ticks(f), ElementsAre("T1@400", "T2@500", "T3@600"));
    // Back to real time in the middle of a half: its remaining lab time
    // (50 ms of 100) passes at the real pace.
    f.at(6500);
    f.session.setSlowMotion(1);
    f.at(6549);
    EXPECT_EQ(ticks(f).size(), 3u);
    f.at(6550);
    EXPECT_THAT(ticks(f), ElementsAre("T1@400", "T2@500", "T3@600", "T2@700"));
    f.at(6650);
    EXPECT_EQ(ticks(f).back(), "T3@800");
}

// The same inputs at the same lab times give the same trace, whether the
// run was paused, slowed and stepped on the way or not.
TEST(LabClock, ATraceTakenWithPausesEqualsOneWithoutInLabTime)
{
    SessionFixture plain;
    plain.session.click(Control::start);
    plain.at(1700);
    plain.session.click(Control::start); // during a red half
    plain.at(2300);
    plain.session.setFieldValue(250);
    plain.at(4000);

    SessionFixture paused;
    std::uint64_t real = 0;
    // Moves the paused run's platform clock on until its lab time is `lab`.
    const auto labAt = [&](std::uint64_t lab) {
        const LabClock &clock = paused.session.clock();
        while (clock.elapsedMicros() < lab * kMs)
            paused.at(real += std::max<std::uint64_t>(1, (lab * kMs - clock.elapsedMicros()) / kMs * clock.divisor()));
    };
    paused.session.click(Control::start);
    labAt(150);
    paused.session.pauseClock();
    real += 3000;
    paused.at(real);
    paused.session.resumeClock();
    labAt(900);
    paused.session.setSlowMotion(5);
    labAt(1200); // a tick falls due exactly here
    paused.session.pauseClock();
    paused.session.stepClock(); // T2 at 1600
    paused.session.setSlowMotion(1);
    paused.session.resumeClock();
    labAt(1700);
    paused.session.click(Control::start);
    labAt(2300);
    paused.session.setFieldValue(250);
    paused.session.setSlowMotion(20);
    labAt(4000);

    ASSERT_GT(plain.session.trace().events.size(), 20u);
    EXPECT_EQ(paused.session.trace().events, plain.session.trace().events);
}

// Clicks and keys act while paused; the countdowns they start wait too.
TEST(LabClock, InputActsWhilePausedAndItsCountdownsWait)
{
    SessionFixture f;
    f.at(100);
    f.session.pauseClock();
    f.session.click(Control::start);
    EXPECT_EQ(stateOf(f, Indicator::circle), State::green);
    EXPECT_EQ(f.clock.runningCountdowns(), 0u);
    f.at(5000);
    EXPECT_TRUE(ticks(f).empty());
    f.session.resumeClock();
    f.at(5400);
    EXPECT_THAT(ticks(f), ElementsAre("T1@500"));
}

// Only a real change is told; an offered divisor only; the state's words.
TEST(LabClock, TellsEachChangeOnceInTheUsersWords)
{
    SessionFixture f;
    ClockFace face;
    f.session.listeners().add(&face);
    const LabClock &clock = f.session.clock();
    EXPECT_EQ(clockStateText(clock), "Real time");
    f.session.resumeClock();
    f.session.setSlowMotion(1);
    f.session.setSlowMotion(3);
    EXPECT_EQ(face.clockChanges, 0);
    f.session.setSlowMotion(10);
    EXPECT_EQ(clockStateText(clock), "Slow motion 1/10");
    f.session.pauseClock();
    f.session.pauseClock();
    EXPECT_EQ(clockStateText(clock), "Paused, slow motion 1/10");
    f.session.setSlowMotion(1);
    EXPECT_EQ(clockStateText(clock), "Paused");
    EXPECT_EQ(face.clockChanges, 3);
    f.session.listeners().remove(&face);
}

// A clock that keeps its countdowns itself leaves none behind on the
// platform, paused or not.
TEST(LabClock, LeavesNoPlatformCountdownBehind)
{
    for (const bool pausedAtEnd : {false, true}) {
        VirtualClock clock;
        {
            FormSession session(clock);
            session.create();
            session.click(Control::start);
            session.setSlowMotion(2);
            if (pausedAtEnd)
                session.pauseClock();
            session.arrowPress(SpinArrows::Arrow::up);
            EXPECT_EQ(clock.runningCountdowns(), pausedAtEnd ? 0u : 1u);
        }
        EXPECT_EQ(clock.runningCountdowns(), 0u);
        clock.advanceBy(10000);
    }
}
