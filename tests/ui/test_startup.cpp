// The window as start-up leaves it, before anything is pressed.
#include "formfixture.h"

#include "ui/picturecontrol.h"
#include "ui/pushbutton.h"
#include "ui/qtcountdowns.h"
#include "ui/spinedit.h"

namespace lab3 {
namespace {

TEST_F(FormTest, StartsAllBlackIdleWithTheSpeedAt400AndNoChangeEvent)
{
    for (Indicator indicator : kIndicators)
        EXPECT_EQ(form->cycle().indicators().state(indicator), State::black) << name(indicator);
    EXPECT_EQ(form->cycle().phase(), Phase{});
    EXPECT_EQ(form->countdowns().runningCountdowns(), 0u);
    EXPECT_EQ(form->SpinEdit1->text(), QStringLiteral("400"));
    // The field's value went in before its change handler was bound.
    for (const Timer *timer : {form->Timer1, form->Timer2, form->Timer3}) {
        EXPECT_EQ(timer->interval(), 400u);
        EXPECT_FALSE(timer->enabled());
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(FormTest, StartAndStopDriveTheAlternationThroughQtTimers)
{
    showActive();
    form->Button1->click();
    // Wait for the first red half: start delay, green half, red half.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return form->cycle().indicators().state(Indicator::circle) == State::red; }, 10'000));
    EXPECT_TRUE(form->red_circle->isShown());
    EXPECT_TRUE(form->arow_red_r->isShown());
    EXPECT_TRUE(form->m1_green_red->isShown());
    EXPECT_EQ(form->countdowns().runningCountdowns(), 1u) << "exactly one half timer pending";

    form->Button2->click();
    for (Indicator indicator : kIndicators)
        EXPECT_EQ(form->cycle().indicators().state(indicator), State::black) << name(indicator);
    EXPECT_EQ(form->countdowns().runningCountdowns(), 0u);
    EXPECT_TRUE(errors.empty());
}

} // namespace
} // namespace lab3
