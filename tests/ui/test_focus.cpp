// Keyboard focus and keys at first show: Start holds the focus and is the
// default button, Tab walks Start, Stop, speed field; arrows stay on the
// buttons; nothing else takes the focus or does anything.
#include "formfixture.h"

#include "ui/label.h"
#include "ui/panel.h"
#include "ui/picturecontrol.h"
#include "ui/pushbutton.h"
#include "ui/spinedit.h"

#include <QLineEdit>

#include <string>
#include <vector>

namespace lab3 {
namespace {

// Each test starts from the window as first shown and active, so the keyboard focus and the
// default button are the real ones a user would meet.
class Focus : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        showActive();
    }

    // Which of the three focusable components holds the focus.
    std::string holder() const
    {
        // Focus can sit on an inner child of a component, such as the speed field's line edit, so
        // the walk climbs parents until it meets one of the three components and reports that
        // component's object name.
        QWidget *focus = QApplication::focusWidget();
        for (QWidget *w = focus; w; w = w->parentWidget())
            if (w == form->Button1 || w == form->Button2 || w == form->SpinEdit1)
                return w->objectName().toStdString();
        // Anything outside the three is named by its class, or "none", so a failed step shows
        // where the focus went.
        return focus ? std::string("other: ") + focus->metaObject()->className() : "none";
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys always go to the current focus holder, so a run of presses follows the focus as
        // each one moves it.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    bool idleAndBlack()
    {
        // A default-built Phase is the idle one; with the circle still black, this shows no key or
        // click started the cycle.
        const Phase idle{};
        return form->cycle().phase() == idle
            && form->cycle().indicators().state(Indicator::circle) == State::black;
    }
};

TEST_F(Focus, StartHoldsTheFocusAtFirstShowAndIsTheDefaultButton)
{
    EXPECT_EQ(holder(), "Button1");
    EXPECT_TRUE(form->Button1->isDefault());
    EXPECT_FALSE(form->Button2->isDefault());
}

// One key of the walk and the component expected to hold the focus after it.
struct KeyStep {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *focusAfter;
};

TEST_F(Focus, TabWalksStartStopSpeedFieldAndShiftTabGoesBack)
{
    // Tab goes Start, Stop, speed field and wraps; Shift+Tab reverses; Ctrl+Tab stays put; the
    // arrows only swap between the two buttons; Escape moves nothing.
    const std::vector<KeyStep> steps{
        {Qt::Key_Tab, Qt::NoModifier, "Button2"},      {Qt::Key_Tab, Qt::NoModifier, "SpinEdit1"},
        {Qt::Key_Tab, Qt::NoModifier, "Button1"},      {Qt::Key_Backtab, Qt::ShiftModifier, "SpinEdit1"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "Button2"}, {Qt::Key_Backtab, Qt::ShiftModifier, "Button1"},
        {Qt::Key_Tab, Qt::ControlModifier, "Button1"},  {Qt::Key_Right, Qt::NoModifier, "Button2"},
        {Qt::Key_Right, Qt::NoModifier, "Button1"},     {Qt::Key_Down, Qt::NoModifier, "Button2"},
        {Qt::Key_Down, Qt::NoModifier, "Button1"},      {Qt::Key_Left, Qt::NoModifier, "Button2"},
        {Qt::Key_Up, Qt::NoModifier, "Button1"},        {Qt::Key_Escape, Qt::NoModifier, "Button1"},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        press(steps[i].key, steps[i].modifiers);
        // ASSERT rather than EXPECT, since every later step starts from wherever this one left the
        // focus.
        ASSERT_EQ(holder(), steps[i].focusAfter) << "after step " << i;
    }
    EXPECT_TRUE(idleAndBlack()) << "no key of the walk clicked anything";
}

TEST_F(Focus, AClickOnAButtonFocusesItAndKeysGoOnFromThere)
{
    // The click moves both the widget focus and the session's own focus to Stop.
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    EXPECT_EQ(holder(), "Button2");
    EXPECT_EQ(form->session().focus(), Control::stop);
    press(Qt::Key_Right);
    EXPECT_EQ(holder(), "Button1");
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(holder(), "SpinEdit1");
    EXPECT_TRUE(idleAndBlack()) << "Stop on a stopped cycle leaves it black";
}

TEST_F(Focus, EscapeLetsASpacePressedButtonGoUnclicked)
{
    // The press without a release keeps the button down; Escape lets it up unclicked, so the later
    // release of Space clicks nothing.
    QTest::keyPress(form->Button1, Qt::Key_Space);
    EXPECT_TRUE(form->Button1->isDown());
    QTest::keyClick(form->Button1, Qt::Key_Escape);
    EXPECT_FALSE(form->Button1->isDown());
    QTest::keyRelease(form->Button1, Qt::Key_Space);
    EXPECT_EQ(holder(), "Button1");
    EXPECT_TRUE(idleAndBlack());
}

// The default button follows the focused button, and no button is the default while the speed
// field is focused, so Return and Enter there reach no button.
TEST_F(Focus, FocusedButtonIsTheDefaultAndTheSpeedFieldLeavesNoDefault)
{
    press(Qt::Key_Tab);
    EXPECT_FALSE(form->Button1->isDefault());
    EXPECT_TRUE(form->Button2->isDefault());
    press(Qt::Key_Tab);
    EXPECT_EQ(holder(), "SpinEdit1");
    EXPECT_FALSE(form->Button1->isDefault());
    EXPECT_FALSE(form->Button2->isDefault());
    press(Qt::Key_Return);
    press(Qt::Key_Enter);
    EXPECT_TRUE(idleAndBlack()) << "Enter in the speed field clicks nothing";
}

// Runs once for each of Return, Enter and Space, pressed while Start holds the focus and is the
// default.
class KeyAtFirstShow : public Focus, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(KeyAtFirstShow, ClicksStart)
{
    press(GetParam());
    EXPECT_EQ(form->cycle().indicators().state(Indicator::circle), State::green);
    EXPECT_EQ(form->cycle().indicators().state(Indicator::arow_l), State::green);
    EXPECT_TRUE(form->Timer1->enabled());
    // The model's change reached the pictures.
    EXPECT_TRUE(form->green_circle->isShown());
    EXPECT_FALSE(form->black_circle->isShown());
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(EnterReturnSpace, KeyAtFirstShow,
                         ::testing::Values(Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space),
                         [](const ::testing::TestParamInfo<Qt::Key> &info) {
                             // The test's name is the key's own text.
                             return QKeySequence(info.param).toString().toStdString();
                         });

TEST_F(Focus, ClicksOnPanelsLabelsAndPicturesTakeNoFocusAndDoNothing)
{
    // Focus starts on Stop, so a click that pulled the focus anywhere, even back to Start, would
    // show.
    press(Qt::Key_Tab); // focus on Stop, away from the start position
    for (QWidget *target : std::initializer_list<QWidget *>{
             form->panel1, form->Panel4, form->Panel5, form->Label1, form->Label2, form->Label26,
             form->m_black, form->black_circle, form->arow_black_r}) {
        SCOPED_TRACE(target->objectName().toStdString());
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        EXPECT_EQ(holder(), "Button2");
    }
    EXPECT_TRUE(idleAndBlack());
}

TEST_F(Focus, TypingInTheSpeedFieldRetimesTheHalfTimers)
{
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    // Focus lands on the spin edit's inner line edit, which the typing goes to.
    auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(edit, nullptr);
    // Selecting first makes the typed text replace the field's "400" instead of adding to it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("250"));
    EXPECT_EQ(form->Timer2->interval(), 250u);
    EXPECT_EQ(form->Timer3->interval(), 250u);
    EXPECT_EQ(form->Timer1->interval(), 400u) << "the start delay never follows the field";
}

} // namespace
} // namespace lab3
