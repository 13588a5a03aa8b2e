// The form as one object on the virtual clock: each handler tells its
// pictures once, the window's key rules move the focus and click, the field's
// text reaches the cycle and the trace as typed, and an escaping error is
// reported after what its handler changed.
#include "sessionfixture.h"

#include "form/scriptrun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace lab3;
using lab3::testing::SessionFixture;
using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

std::vector<Picture> picturesOf(const std::vector<PictureChange> &changes)
{
    std::vector<Picture> pictures;
    for (const PictureChange &change : changes)
        pictures.push_back(change.picture);
    return pictures;
}

} // namespace

TEST(FormSession, TheFirstNoticeCoversEveryPictureAndEachHandlerTellsItsOwnOnce)
{
    SessionFixture f;
    ASSERT_EQ(f.face.repaints.size(), 1u);
    EXPECT_EQ(f.face.repaints[0].size(), kPictureCount);
    for (const PictureChange &change : f.face.repaints[0])
        EXPECT_EQ(change.visible, f.session.cycle().indicators().isVisible(change.picture));

    f.face.repaints.clear();
    f.face.calls.clear();
    f.session.click(Control::start);
    ASSERT_EQ(f.face.repaints.size(), 1u);
    EXPECT_THAT(picturesOf(f.face.repaints[0]),
                ElementsAre(Picture::black_circle, Picture::green_circle, Picture::arow_black_l, Picture::arow_green_l));
    f.at(400); // the start delay's tick is one handler of its own
    ASSERT_EQ(f.face.repaints.size(), 2u);
    EXPECT_THAT(picturesOf(f.face.repaints[1]),
                ElementsAre(Picture::m_black, Picture::m_green, Picture::m1_black, Picture::m1_green_green));
    // The trace is told after the repaint of the handler that recorded.
    EXPECT_THAT(f.face.calls, ElementsAre("repaint", "trace", "repaint", "trace"));
    f.session.click(Control::none); // no control: nothing happens, nothing is told
    EXPECT_EQ(f.face.calls.size(), 4u);
}

// The window's key rules, from Start at first show: Tab walks Start, Stop,
// the field and back; Shift+Tab the other way; Ctrl+Tab and Escape move
// nothing; arrow keys on a button stay among the OBJ block's buttons.
TEST(FormSession, KeysMoveTheFocusAsTheWindowsRulesSay)
{
    struct Row {
        Key key;
        bool shift;
        bool shortcut;
        Control from;
        Control to;
        KeyOutcome outcome;
    };
    const Row rows[] = {
        {Key::tab, false, false, Control::start, Control::stop, KeyOutcome::handled},
        {Key::tab, false, false, Control::stop, Control::speed, KeyOutcome::handled},
        {Key::tab, false, false, Control::speed, Control::start, KeyOutcome::handled},
        {Key::tab, true, false, Control::start, Control::speed, KeyOutcome::handled},
        {Key::tab, true, false, Control::stop, Control::start, KeyOutcome::handled},
        {Key::tab, false, true, Control::start, Control::start, KeyOutcome::handled},
        {Key::escape, false, false, Control::start, Control::start, KeyOutcome::handled},
        {Key::right, false, false, Control::start, Control::stop, KeyOutcome::handled},
        {Key::down, false, false, Control::stop, Control::start, KeyOutcome::handled},
        {Key::left, false, false, Control::start, Control::stop, KeyOutcome::handled},
        {Key::up, false, false, Control::stop, Control::start, KeyOutcome::handled},
        {Key::space, false, false, Control::start, Control::start, KeyOutcome::passOn},
        {Key::left, false, false, Control::speed, Control::speed, KeyOutcome::passOn},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(::testing::Message() << int(row.key) << " shift " << row.shift << " from " << int(row.from));
        SessionFixture f;
        EXPECT_EQ(f.session.focus(), Control::start);
        f.session.focusTaken(row.from);
        EXPECT_TRUE(f.face.focus.empty()); // the face's own move is not echoed
        EXPECT_EQ(f.press(row.key, {}, row.shift, row.shortcut), row.outcome);
        EXPECT_EQ(f.session.focus(), row.to);
        if (row.to != row.from)
            EXPECT_THAT(f.face.focus, ElementsAre(Pair(row.to, ::testing::_)));
        else
            EXPECT_TRUE(f.face.focus.empty());
        EXPECT_EQ(f.session.cycle().phase(), Phase{});
    }
}

TEST(FormSession, EnterClicksTheFocusedButtonAndBeepsInTheField)
{
    SessionFixture f;
    EXPECT_EQ(f.press(Key::enter), KeyOutcome::handled);
    EXPECT_TRUE(f.session.cycle().phase().timer1);
    f.press(Key::right);
    EXPECT_EQ(f.press(Key::enter), KeyOutcome::handled);
    EXPECT_EQ(f.session.cycle().indicators().state(Indicator::circle), State::black);
    f.press(Key::tab);
    EXPECT_EQ(f.press(Key::enter), KeyOutcome::handled);
    EXPECT_EQ(f.face.beeps, 1);
    EXPECT_EQ(f.session.field().text(), "400");
}

// A face that learns the regional separator after the form is made (the
// page) names it once known: the field's keys follow it from then on.
TEST(FormSession, TheFieldTakesASeparatorNamedAfterTheFormIsMade)
{
    SessionFixture f;
    f.press(Key::tab);
    f.press(Key::tab);
    EXPECT_EQ(f.press(Key::other, U","), KeyOutcome::handled);
    EXPECT_EQ(f.face.beeps, 1);
    f.session.setDecimalSeparator(U',');
    EXPECT_EQ(f.press(Key::other, U","), KeyOutcome::passOn);
    EXPECT_EQ(f.press(Key::other, U"."), KeyOutcome::handled);
    EXPECT_EQ(f.face.beeps, 2);
}

// Entering the field by Tab or through its arrows selects its whole text; a
// pointer click into it does not.
TEST(FormSession, EnteringTheFieldByKeyOrArrowSelectsItsText)
{
    SessionFixture f;
    f.press(Key::tab);
    f.press(Key::tab);
    EXPECT_EQ(f.face.anchor, 0);
    EXPECT_EQ(f.face.position, 3);

    SessionFixture g;
    g.session.arrowPress(SpinArrows::Arrow::up);
    EXPECT_THAT(g.face.focus, ElementsAre(Pair(Control::speed, FocusReason::fieldArrow)));
    EXPECT_EQ(g.face.position, 3);
    g.session.arrowRelease(SpinArrows::Arrow::up);
    EXPECT_EQ(g.session.field().text(), "420");
    EXPECT_EQ(g.face.box, "420"); // written into the box as an edit
    g.face.focus.clear();
    g.session.arrowPress(SpinArrows::Arrow::down); // already there: no move
    g.session.arrowRelease(SpinArrows::Arrow::down);
    EXPECT_TRUE(g.face.focus.empty());

    SessionFixture h;
    h.session.focusTaken(Control::speed);
    EXPECT_EQ(h.face.position, 0);
}

// The speed the cycle gets, and the trace records, is the field's own text:
// "$190" is 400 ms written as the user wrote it.
TEST(FormSession, TheFieldsTextReachesTheCycleAndTheTraceAsTyped)
{
    SessionFixture f;
    f.session.focusTaken(Control::speed);
    f.replaceText("");
    f.type("$190");
    EXPECT_EQ(f.face.beeps, 1); // "$" is refused by the typing filter
    f.replaceText("$190");      // pasted, it is taken
    EXPECT_EQ(f.session.cycle().timer2().interval(), 0x190u);
    const Trace trace = f.session.trace();
    std::vector<std::string> speeds;
    for (const TraceEvent &event : trace.events)
        if (event.kind == TraceEventKind::speed)
            speeds.push_back(event.text + "=" + std::to_string(event.halfPeriodMs));
    EXPECT_THAT(speeds, ElementsAre("=0", "1=1", "19=19", "190=190", "$190=400"));
    EXPECT_EQ(f.face.fieldChanges, 5);
}

// A step re-times the running half; when the platform refuses, the report
// comes once and the text already shows the new number.
TEST(FormSession, ARefusedStepIsReportedOnceWithTheNewText)
{
    SessionFixture f;
    f.session.focusTaken(Control::speed);
    EXPECT_EQ(f.press(Key::up), KeyOutcome::handled);
    EXPECT_EQ(f.session.field().text(), "420");
    f.session.click(Control::start);
    f.at(400);
    f.clock.refuseNext();
    EXPECT_EQ(f.press(Key::up), KeyOutcome::handled);
    EXPECT_THAT(f.face.errors, ElementsAre(kTimerRefusedText));
    EXPECT_EQ(f.session.field().text(), "440");
    EXPECT_EQ(f.face.box, "440");
    EXPECT_FALSE(f.session.cycle().timer2().counting());
}

// An error is reported after the pictures its handler changed are told: a
// modal report may run ticks, which are handlers of their own.
TEST(FormSession, AnErrorIsReportedAfterWhatItsHandlerChanged)
{
    SessionFixture f;
    f.face.calls.clear();
    f.clock.refuseNext();
    f.session.click(Control::start);
    ASSERT_EQ(f.face.calls.size(), 3u);
    EXPECT_EQ(f.face.calls[0], "repaint");
    EXPECT_EQ(f.face.calls[2], std::string("error: ") + kTimerRefusedText);
    EXPECT_EQ(f.session.cycle().indicators().state(Indicator::circle), State::green);
}

TEST(FormSession, LeavesNoCountdownBehind)
{
    VirtualClock clock;
    {
        FormSession session(clock);
        session.create();
        session.click(Control::start);
        session.arrowPress(SpinArrows::Arrow::up);
        EXPECT_EQ(clock.runningCountdowns(), 2u);
    }
    EXPECT_EQ(clock.runningCountdowns(), 0u);
    clock.advanceBy(10000); // nothing calls into the session that is gone
}

TEST(FormSession, TheLiveTraceIsTheLastTwentyHalvesAndAFifth)
{
    SessionFixture f;
    f.session.click(Control::start);
    f.at(30000);
    const Trace live = f.session.liveTrace();
    EXPECT_EQ(live.endMicros - live.beginMicros, (20 * 400 + 80) * 1000u);
    EXPECT_EQ(live.endMicros, (30000 + 80) * 1000u);
}

// A script drives the form as a user would: keys go where the focus is, typed
// characters pass the field's filter, a pasted text does not, and holding an
// arrow repeats.
TEST(ScriptRun, KeysTypingPastesAndHoldsGoThroughTheForm)
{
    const auto parsed = parseScript("0 key enter; 500 key tab; 600 key tab; 700 type 2x5; 800 key backspace;"
                                    "900 paste $190; 1000 key home; 1100 press up; 1650 release; 1700 key backtab;"
                                    "1800 key space; 2000 end");
    ASSERT_TRUE(std::holds_alternative<std::vector<ScriptAction>>(parsed));
    const Trace trace = runScript(std::get<std::vector<ScriptAction>>(parsed));
    std::vector<std::string> seen;
    for (const TraceEvent &event : trace.events) {
        if (event.kind == TraceEventKind::start)
            seen.push_back("start@" + std::to_string(event.micros / 1000));
        else if (event.kind == TraceEventKind::stop)
            seen.push_back("stop@" + std::to_string(event.micros / 1000));
        else if (event.kind == TraceEventKind::speed)
            seen.push_back(event.text + "@" + std::to_string(event.micros / 1000));
    }
    // Enter clicks Start; Tab twice selects the field's text, "2" replaces
    // it, "x" beeps; Backspace; the paste goes in at the caret, unfiltered
    // (unreadable: 0); held from 1100, the arrow repeats at 1500 and 1600 and
    // its release over it steps once more; Shift+Tab reaches Stop, whose
    // Space clicks it.
    EXPECT_THAT(seen, ElementsAre("start@0", "2@700", "25@700", "2@800", "2$190@900", "20@1500", "40@1600",
                                  "60@1650", "stop@1800"));
}
