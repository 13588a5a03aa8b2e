// The form as the page runs it, on the virtual clock: one repaint per
// handler with just the pictures it changed, the trace announced after it,
// the field and its arrows, the long paste, the error report, and no timeout
// left while the cycle is idle.
#include "faketimeouts.h"
#include "form/fieldbox.h"
#include "sim/lineview.h"
#include "trace/waveform.h"
#include "web/domnames.h"
#include "web/pagesession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace lab3;
using P = Picture;

namespace {

// What the page's JavaScript object is told, recorded; a text box that
// reports a step's edit back, as the page's <input> does.
class RecordingPage final : public FormListener {
public:
    void picturesChanged(std::span<const PictureChange> changed) override
    {
        std::vector<Picture> pictures;
        for (const PictureChange &change : changed) {
            pictures.push_back(change.picture);
            if (form) {
                EXPECT_EQ(change.visible, form->cycle().indicators().isVisible(change.picture));
            }
        }
        repaints.push_back(pictures);
        calls.push_back("repaint");
    }
    void fieldTextShown(std::string_view text, FieldWrite how) override
    {
        shown.emplace_back(text);
        if (how == FieldWrite::edit) {
            written.emplace_back(text);
            if (form)
                form->fieldEdited(text, utf16Length(text), true); // a text box reports its own edit back
        }
    }
    void focusChanged(Control control, FocusReason reason) override
    {
        if (control == Control::speed && reason == FocusReason::fieldArrow)
            ++entered;
    }
    void clipboardWritten(std::string_view text) override { clipboard = std::string(text); }
    void beep() override { ++beeps; }
    void arrowsChanged() override { ++looks; }
    void errorReported(const std::string &message) override { reports.push_back(message); }
    void traceChanged() override { calls.push_back("trace"); }

    FormSession *form = nullptr;
    std::vector<std::vector<Picture>> repaints;
    std::vector<std::string> shown;   // every text the box was given
    std::vector<std::string> written; // the steps among them
    std::vector<std::string> reports;
    std::vector<std::string> calls; // repaints and trace changes in order
    std::string clipboard;
    int beeps = 0;
    int entered = 0;
    int looks = 0;
};

struct PageSessionFixture : ::testing::Test {
    VirtualClock clock;
    FakeTimeouts timeouts{clock};
    RecordingPage page;
    PageSession session{timeouts, page};
    FormSession &form = session.form();

    void SetUp() override { page.form = &form; }

    // The page's <input> event after the user typed the box's text.
    void typed(std::string_view text) { form.fieldEdited(text, utf16Length(text), true); }
    KeyOutcome press(std::string key, bool ctrl = false)
    {
        DomKey dom;
        dom.key = std::move(key);
        dom.ctrl = ctrl;
        return form.key(keyPressOf(dom));
    }
    const TraceEvent &lastSpeedEvent()
    {
        trace = form.trace();
        const auto last = std::find_if(trace.events.rbegin(), trace.events.rend(),
                                       [](const TraceEvent &event) { return event.kind == TraceEventKind::speed; });
        EXPECT_NE(last, trace.events.rend());
        return *last;
    }

    Trace trace;
};

} // namespace

TEST_F(PageSessionFixture, FirstPaintCoversEveryPictureWithTheBlackOnesShown)
{
    ASSERT_EQ(page.repaints.size(), 1u);
    EXPECT_EQ(page.repaints[0].size(), kPictureCount);
    for (const Indicator indicator : kIndicators)
        EXPECT_EQ(form.cycle().indicators().state(indicator), State::black);
    EXPECT_EQ(form.field().text(), "400");
    EXPECT_EQ(form.fieldBox().boxText(), "400");
    EXPECT_EQ(form.focus(), Control::start);
    EXPECT_EQ(timeouts.pending(), 0u);
}

TEST_F(PageSessionFixture, EachHandlerRepaintsOnceAndOnlyWhatChanged)
{
    page.repaints.clear();
    form.click(Control::start);
    clock.advanceTo(400); // Timer1: buses and counter link
    clock.advanceTo(800); // Timer2: green half
    clock.advanceTo(1200); // Timer3: red half
    const std::vector<std::vector<Picture>> expected{
        {P::black_circle, P::green_circle, P::arow_black_l, P::arow_green_l},
        {P::m_black, P::m_green, P::m1_black, P::m1_green_green},
        {P::arow_black_r, P::arow_green_r},
        {P::m1_green_green, P::m1_green_red, P::green_circle, P::red_circle, P::arow_green_r, P::arow_red_r},
    };
    EXPECT_EQ(page.repaints, expected);
    page.repaints.clear();
    typed("400"); // no change of the text, no handler, nothing to paint
    EXPECT_TRUE(page.repaints.empty());
}

// The diagram follows the run: once per handler that recorded something,
// after its repaint; a handler that records nothing announces nothing.
TEST_F(PageSessionFixture, EachHandlerThatRecordsAnnouncesTheTraceOnceAfterItsRepaint)
{
    page.calls.clear();
    form.click(Control::start); // the click and the first indicators
    clock.advanceTo(400);       // a tick and the buses
    typed("400");               // no change of the text
    form.arrowMove(SpinArrows::Arrow::none);
    typed("4000");              // a speed change paints nothing
    form.click(Control::stop);
    const std::vector<std::string> expected{"repaint", "trace", "repaint", "trace", "trace", "repaint", "trace"};
    EXPECT_EQ(page.calls, expected);
    const Trace trace = form.trace();
    EXPECT_EQ(trace.beginMicros, 0u);
    ASSERT_FALSE(trace.events.empty());
    EXPECT_EQ(trace.events.front().kind, TraceEventKind::start);
    EXPECT_TRUE(std::any_of(trace.events.begin(), trace.events.end(),
                            [](const TraceEvent &event) { return event.kind == TraceEventKind::stop; }));
    EXPECT_EQ(trace.endMicros, 400'000u);
}

// However long the run, the live diagram holds the last twenty halves at the
// present speed, and the first show's when the cycle stands still; it runs a
// fifth of a half past the present, so the state just set shows.
TEST_F(PageSessionFixture, TheLiveTraceIsTheLastTwentyHalvesAndAFifth)
{
    struct Row {
        const char *text;
        std::uint64_t halfMs;
    };
    form.click(Control::start);
    std::uint64_t now = 0;
    for (const Row row : {Row{"100", 100}, Row{"20", 20}, Row{"0", 400}, Row{"1000", 1000}}) {
        SCOPED_TRACE(row.text);
        typed(row.text);
        now += 60'000;
        clock.advanceTo(now);
        const Trace live = form.liveTrace();
        EXPECT_EQ(live.beginMicros, (now - 20 * row.halfMs) * 1000);
        EXPECT_EQ(live.endMicros, now * 1000 + row.halfMs * 1000 / 5);
        for (const TraceEvent &event : live.events)
            EXPECT_GE(event.micros, live.beginMicros);
        EXPECT_EQ(live.initial.halfPeriodMs, form.cycle().timer2().interval());
    }
    // At the moment a half begins, its colour already has width in the diagram.
    clock.advanceTo(now + 1000);
    const Waveform wave = toWaveform(form.liveTrace());
    const std::size_t red = signalIndex("lamp_red");
    const auto last = std::find_if(wave.changes.rbegin(), wave.changes.rend(),
                                   [red](const SignalChange &change) { return change.signal == red; });
    ASSERT_NE(last, wave.changes.rend());
    EXPECT_EQ(last->micros, (now + 1000) * 1000);
    EXPECT_GT(wave.endMicros, last->micros);
}

TEST_F(PageSessionFixture, NothingRunsWhileIdle)
{
    form.click(Control::start);
    clock.advanceTo(1000);
    form.click(Control::stop);
    EXPECT_EQ(timeouts.pending(), 0u);
    const auto asked = timeouts.delays.size();
    clock.advanceTo(60000);
    EXPECT_EQ(timeouts.delays.size(), asked);
}

TEST_F(PageSessionFixture, TypedTextRetimesTheHalves)
{
    form.click(Control::start);
    clock.advanceTo(400);
    for (const char *text : {"", "1", "12", "120", "1200"})
        typed(text);
    EXPECT_EQ(form.cycle().timer2().interval(), 1200u);
    EXPECT_EQ(form.cycle().timer3().interval(), 1200u);
    EXPECT_EQ(timeouts.delays.back(), 1200u);
}

// A press on an arrow takes the focus into the field, the held arrow repeats
// its step; then keys in the field: a refused one beeps, a digit goes to the
// box, Up steps. Each step's text is one edit of the box.
TEST_F(PageSessionFixture, KeysAndArrowsStepThroughThePage)
{
    form.arrowPress(SpinArrows::Arrow::up);
    clock.advanceTo(450);
    form.arrowRelease(SpinArrows::Arrow::up);
    EXPECT_EQ(form.focus(), Control::speed);
    EXPECT_EQ(press("a"), KeyOutcome::handled);
    EXPECT_EQ(press("5"), KeyOutcome::passOn);
    EXPECT_EQ(press("ArrowUp"), KeyOutcome::handled);
    EXPECT_EQ(page.beeps, 1);
    EXPECT_EQ(page.entered, 1);
    EXPECT_EQ(page.looks, 2);
    EXPECT_EQ(page.written, (std::vector<std::string>{"420", "440", "460"}));
    EXPECT_EQ(form.cycle().timer2().interval(), 460u);
}

// The speed change reaches the cycle with the field's text, as on the
// desktop: the recording holds what was typed, not only its number.
TEST_F(PageSessionFixture, ARecordedSpeedChangeKeepsTheTypedText)
{
    form.focusTaken(Control::speed);
    typed("$190");
    const TraceEvent &event = lastSpeedEvent();
    EXPECT_EQ(event.text, "$190");
    EXPECT_EQ(event.halfPeriodMs, 400u);
    typed(" 0x12C");
    EXPECT_EQ(lastSpeedEvent().text, " 0x12C");
    EXPECT_EQ(lastSpeedEvent().halfPeriodMs, 300u);
}

// Megabytes pasted while the cycle runs: the core keeps the one text, the
// box is given only a window of it, the halves follow the number it reads,
// and the recording keeps no copy of the whole. Home and a key typed at the
// start work on the whole text; replacing it gives its memory back.
TEST_F(PageSessionFixture, ALongPasteShowsAWindowAndRetimesTheHalves)
{
    constexpr std::size_t kTenMegabytes = 10 * 1000 * 1000;
    form.click(Control::start);
    clock.advanceTo(1000);
    form.focusTaken(Control::speed);
    page.shown.clear();
    std::string zeros(kTenMegabytes - 3, '0');
    zeros += "300";
    EXPECT_TRUE(form.fieldPaste(std::move(zeros), BoxSelection{3, 0, 3}));
    EXPECT_EQ(form.field().text().size(), kTenMegabytes);
    EXPECT_EQ(form.field().value(), 300);
    ASSERT_FALSE(page.shown.empty());
    for (const std::string &text : page.shown)
        EXPECT_LT(text.size(), LineView::kLongText);
    EXPECT_LT(lastSpeedEvent().text.size(), LineView::kLongText);
    clock.advanceTo(3000);
    EXPECT_EQ(form.cycle().timer2().interval(), 300u);

    EXPECT_EQ(press("Home"), KeyOutcome::handled);
    EXPECT_EQ(press("0"), KeyOutcome::passOn);
    const std::string window = "0" + page.shown.back();
    form.fieldEdited(window, 1, true);
    EXPECT_EQ(form.field().text().size(), kTenMegabytes + 1);
    EXPECT_EQ(form.field().value(), 300);

    // Ctrl+A in the window selects the whole text: Ctrl+C copies all of it.
    form.fieldSelectionChanged(true);
    EXPECT_EQ(press("c", true), KeyOutcome::handled);
    EXPECT_EQ(page.clipboard.size(), kTenMegabytes + 1);
    typed("20");
    EXPECT_EQ(form.field().text(), "20");
    EXPECT_EQ(form.cycle().timer2().interval(), 20u);
}

// A short paste is the box's own.
TEST_F(PageSessionFixture, AShortPasteIsLeftToTheBox)
{
    form.focusTaken(Control::speed);
    EXPECT_FALSE(form.fieldPaste("1200", BoxSelection{3, 0, 3}));
    EXPECT_EQ(form.field().text(), "400");
}

// A browser never refuses a timeout; with a stand-in that does, the error
// reaches the page's report and the page goes on.
TEST_F(PageSessionFixture, ARefusedTimerReachesTheReport)
{
    timeouts.refusing = true;
    form.click(Control::start);
    EXPECT_EQ(page.reports, std::vector<std::string>{kTimerRefusedText});
    EXPECT_EQ(form.cycle().indicators().state(Indicator::circle), State::green);
    timeouts.refusing = false;
    form.click(Control::stop);
    EXPECT_EQ(form.cycle().indicators().state(Indicator::circle), State::black);
}

// A held arrow's repeat that cannot be armed again: the report reaches the
// page all the same, and the release ends the repeat.
TEST_F(PageSessionFixture, ARefusedRepeatReachesTheReport)
{
    form.arrowPress(SpinArrows::Arrow::up);
    timeouts.refusing = true;
    clock.advanceTo(1000);
    EXPECT_FALSE(page.reports.empty());
    for (const std::string &report : page.reports)
        EXPECT_EQ(report, kTimerRefusedText);
    timeouts.refusing = false;
    form.arrowRelease(SpinArrows::Arrow::up);
    EXPECT_EQ(timeouts.pending(), 0u);
}
