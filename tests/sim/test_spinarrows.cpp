// The arrow pair's press, move and release rules and its auto-repeat, on the
// virtual clock.
#include "sim/spinarrows.h"
#include "sim/virtualclock.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

using namespace lab3;
using Arrow = SpinArrows::Arrow;

namespace {

// steps and stepTimes record each arrow step and its virtual time; onStepExtra lets a test run
// extra code, such as a throw, inside a step.
struct ArrowsFixture : ::testing::Test {
    std::vector<std::string> reports;
    // report is declared before clock and arrows, since both are built with it.
    ErrorReport report = [this](const std::string &m) { reports.push_back(m); };
    VirtualClock clock{report};
    SpinArrows arrows{clock, report};
    std::vector<Arrow> steps;
    std::vector<VirtualClock::Millis> stepTimes;
    int presses = 0;
    int looks = 0;
    std::function<void()> onStepExtra;

    void SetUp() override
    {
        arrows.setOnPress([this] { ++presses; });
        arrows.setOnLookChanged([this] { ++looks; });
        arrows.setOnStep([this](Arrow a) {
            steps.push_back(a);
            stepTimes.push_back(clock.now());
            if (onStepExtra)
                onStepExtra();
        });
    }
    // Pointer events come through the loop, like every input event.
    void press(Arrow at) { clock.dispatch([&] { arrows.press(at); }); }
    void move(Arrow at) { clock.dispatch([&] { arrows.move(at); }); }
    void release(Arrow at) { clock.dispatch([&] { arrows.release(at); }); }
};

} // namespace

// The step waits for the release; releasing at 399, just before the 400 ms repeat delay, gives
// exactly one step and no repeat.
TEST_F(ArrowsFixture, AClickStepsOnceOnTheRelease)
{
    press(Arrow::up);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(arrows.sunken(Arrow::up));
    EXPECT_FALSE(arrows.sunken(Arrow::down));
    EXPECT_TRUE(steps.empty());
    clock.advanceBy(399);
    release(Arrow::up);
    EXPECT_EQ(steps, std::vector<Arrow>{Arrow::up});
    EXPECT_FALSE(arrows.sunken(Arrow::up));
    EXPECT_FALSE(arrows.repeating());
}

TEST_F(ArrowsFixture, ReleaseElsewhereOrWithoutAPressMakesNoStep)
{
    // Moving off raises the arrow and releasing off it makes no step; a release with no press and
    // a press beside both arrows make none either, and the press beside them is not counted.
    for (Arrow elsewhere : {Arrow::down, Arrow::none}) {
        press(Arrow::up);
        move(elsewhere);
        EXPECT_FALSE(arrows.sunken(Arrow::up));
        release(elsewhere);
    }
    release(Arrow::up); // no press before it
    press(Arrow::none); // a press beside both arrows
    release(Arrow::none);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(presses, 2);
}

TEST_F(ArrowsFixture, HoldingRepeatsAfter400ThenEvery100OnlyWhileOnTheArrow)
{
    // Steps at 400, 500, 600 and 700; moving off just after 700 skips the 800 and 900 beats; back
    // on at 950 the step comes at 1000, and the release on the arrow at 1050 adds one more.
    // Nothing follows up to 5000.
    press(Arrow::down);
    clock.advanceTo(700);
    move(Arrow::none);   // off: the rhythm goes on without steps
    clock.advanceTo(950);
    move(Arrow::down);   // back on: steps resume at the rhythm
    clock.advanceTo(1050);
    release(Arrow::down);
    clock.advanceTo(5000);
    EXPECT_EQ(stepTimes, (std::vector<VirtualClock::Millis>{400, 500, 600, 700, 1000, 1050}));
    EXPECT_EQ(steps, std::vector<Arrow>(6, Arrow::down));
}

// The second press at 50 starts its own 400 ms delay, so its release at 449 gives a click step,
// two steps in all, with no repeat.
TEST_F(ArrowsFixture, EachPressOfADoubleClickStartsAfresh)
{
    press(Arrow::up);
    release(Arrow::up);
    clock.advanceBy(50);
    press(Arrow::up);
    clock.advanceBy(399);
    release(Arrow::up);
    EXPECT_EQ(steps.size(), 2u);
    EXPECT_EQ(stepTimes.back(), 449u);
}

TEST_F(ArrowsFixture, TheLookChangesOnlyWhenTheSunkenStateDoes)
{
    // Counts: the press sinks the arrow (1); moving onto the same arrow changes nothing; moving
    // off raises it (2); moving to none changes nothing; the release counts a third.
    press(Arrow::up);
    move(Arrow::up);
    EXPECT_EQ(looks, 1);
    move(Arrow::down);
    move(Arrow::none);
    EXPECT_EQ(looks, 2);
    release(Arrow::none);
    EXPECT_EQ(looks, 3);
}

TEST_F(ArrowsFixture, ARefusedRepeatedStepEndsTheRepeatAndIsReported)
{
    // The second repeated step, at 500, throws; the error is reported once, the repeat ends and no
    // step follows up to 2000.
    onStepExtra = [this] {
        if (steps.size() == 2)
            throw TimerRefused();
    };
    press(Arrow::up);
    clock.advanceTo(2000);
    EXPECT_EQ(steps.size(), 2u);
    EXPECT_EQ(reports, std::vector<std::string>{kTimerRefusedText});
    EXPECT_FALSE(arrows.repeating());
}

TEST_F(ArrowsFixture, ARefusedRepeatTimerIsReportedAtThePress)
{
    // The clock refuses the repeat timer the press asks for; that is reported at once and no step
    // follows while held.
    clock.refuseNext();
    press(Arrow::up);
    EXPECT_EQ(reports, std::vector<std::string>{kTimerRefusedText});
    clock.advanceTo(2000);
    EXPECT_TRUE(steps.empty());
}

// Screen readers name each arrow by the step it takes.
TEST(SpinArrowWords, NameTheStepEachArrowTakes)
{
    struct WordCase {
        Arrow arrow;
        std::string_view word;
    };
    for (const WordCase &c : {WordCase{Arrow::up, "Increase"}, WordCase{Arrow::down, "Decrease"},
                              WordCase{Arrow::none, ""}})
        EXPECT_EQ(spokenName(c.arrow), c.word);
}
