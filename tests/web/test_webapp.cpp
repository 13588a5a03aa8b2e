// The browser edition's glue on the virtual clock: one repaint per handler
// with just the pictures it changed, the field and its arrows, the error
// report, and no timeout left while the cycle is idle.
#include "faketimeouts.h"
#include "trace/waveform.h"
#include "web/webapp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace lab3;
using P = Picture;

namespace {

class RecordingPage final : public Page {
public:
    void repaint(const std::vector<PictureChange> &changed) override
    {
        std::vector<Picture> pictures;
        for (const PictureChange &change : changed) {
            pictures.push_back(change.picture);
            if (app) {
                EXPECT_EQ(change.visible, app->cycle().indicators().isVisible(change.picture));
            }
        }
        repaints.push_back(pictures);
        calls.push_back("repaint");
    }
    void writeFieldText(const std::string &text) override
    {
        written.push_back(text);
        if (app)
            app->fieldEdited(text); // a text box reports its own edit back
    }
    void beep() override { ++beeps; }
    void enterFieldByArrow() override { ++entered; }
    void arrowsChanged() override { ++looks; }
    void reportError(const std::string &message) override { reports.push_back(message); }
    void traceChanged() override { calls.push_back("trace"); }

    WebApp *app = nullptr;
    std::vector<std::vector<Picture>> repaints;
    std::vector<std::string> written;
    std::vector<std::string> reports;
    std::vector<std::string> calls; // repaints and trace changes in order
    int beeps = 0;
    int entered = 0;
    int looks = 0;
};

struct WebAppFixture : ::testing::Test {
    VirtualClock clock;
    FakeTimeouts timeouts{clock};
    RecordingPage page;
    WebApp app{timeouts, page};

    void SetUp() override { page.app = &app; }
};

} // namespace

TEST_F(WebAppFixture, FirstPaintCoversEveryPictureWithTheBlackOnesShown)
{
    ASSERT_EQ(page.repaints.size(), 1u);
    EXPECT_EQ(page.repaints[0].size(), kPictureCount);
    for (const Indicator indicator : kIndicators)
        EXPECT_EQ(app.cycle().indicators().state(indicator), State::black);
    EXPECT_EQ(app.field().text(), "400");
    EXPECT_EQ(timeouts.pending(), 0u);
}

TEST_F(WebAppFixture, EachHandlerRepaintsOnceAndOnlyWhatChanged)
{
    page.repaints.clear();
    app.start();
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
    app.fieldEdited("400"); // no change of the text, no handler, nothing to paint
    EXPECT_TRUE(page.repaints.empty());
}

// The diagram follows the run: once per handler that recorded something,
// after its repaint; a handler that records nothing announces nothing.
TEST_F(WebAppFixture, EachHandlerThatRecordsAnnouncesTheTraceOnceAfterItsRepaint)
{
    page.calls.clear();
    app.start();                // the click and the first indicators
    clock.advanceTo(400);       // a tick and the buses
    app.fieldEdited("400");     // no change of the text
    app.arrowMove(SpinArrows::Arrow::none);
    app.fieldEdited("4000");    // a speed change paints nothing
    app.stop();
    const std::vector<std::string> expected{"repaint", "trace", "repaint", "trace", "trace", "repaint", "trace"};
    EXPECT_EQ(page.calls, expected);
    const Trace trace = app.trace();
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
TEST_F(WebAppFixture, TheLiveTraceIsTheLastTwentyHalvesAndAFifth)
{
    struct Row {
        const char *text;
        std::uint64_t halfMs;
    };
    app.start();
    std::uint64_t now = 0;
    for (const Row row : {Row{"100", 100}, Row{"20", 20}, Row{"0", 400}, Row{"1000", 1000}}) {
        SCOPED_TRACE(row.text);
        app.fieldEdited(row.text);
        now += 60'000;
        clock.advanceTo(now);
        const Trace live = app.liveTrace();
        EXPECT_EQ(live.beginMicros, (now - 20 * row.halfMs) * 1000);
        EXPECT_EQ(live.endMicros, now * 1000 + row.halfMs * 1000 / 5);
        for (const TraceEvent &event : live.events)
            EXPECT_GE(event.micros, live.beginMicros);
        EXPECT_EQ(live.initial.halfPeriodMs, app.cycle().timer2().interval());
    }
    // At the moment a half begins, its colour already has width in the diagram.
    clock.advanceTo(now + 1000);
    const Waveform wave = toWaveform(app.liveTrace());
    const std::size_t red = signalIndex("lamp_red");
    const auto last = std::find_if(wave.changes.rbegin(), wave.changes.rend(),
                                   [red](const SignalChange &change) { return change.signal == red; });
    ASSERT_NE(last, wave.changes.rend());
    EXPECT_EQ(last->micros, (now + 1000) * 1000);
    EXPECT_GT(wave.endMicros, last->micros);
}

TEST_F(WebAppFixture, NothingRunsWhileIdle)
{
    app.start();
    clock.advanceTo(1000);
    app.stop();
    EXPECT_EQ(timeouts.pending(), 0u);
    const auto asked = timeouts.delays.size();
    clock.advanceTo(60000);
    EXPECT_EQ(timeouts.delays.size(), asked);
}

TEST_F(WebAppFixture, TypedTextRetimesTheHalves)
{
    app.start();
    clock.advanceTo(400);
    for (const char *text : {"", "1", "12", "120", "1200"})
        app.fieldEdited(text);
    EXPECT_EQ(app.cycle().timer2().interval(), 1200u);
    EXPECT_EQ(app.cycle().timer3().interval(), 1200u);
    EXPECT_EQ(timeouts.delays.back(), 1200u);
}

TEST_F(WebAppFixture, KeysAndArrowsStepThroughThePage)
{
    EXPECT_EQ(app.fieldKey(SpeedField::Key::other, U"a", false), SpeedField::KeyOutcome::refused);
    EXPECT_EQ(app.fieldKey(SpeedField::Key::other, U"5", false), SpeedField::KeyOutcome::passOn);
    EXPECT_EQ(app.fieldKey(SpeedField::Key::up, U"", false), SpeedField::KeyOutcome::stepped);
    app.arrowPress(SpinArrows::Arrow::up);
    clock.advanceTo(450);
    app.arrowRelease(SpinArrows::Arrow::up);
    EXPECT_EQ(page.beeps, 1);
    EXPECT_EQ(page.entered, 1);
    EXPECT_EQ(page.looks, 2);
    EXPECT_EQ(page.written, (std::vector<std::string>{"420", "440", "460"}));
    EXPECT_EQ(app.cycle().timer2().interval(), 460u);
}

// A browser never refuses a timeout; with a stand-in that does, the error
// reaches the page's report and the page goes on.
TEST_F(WebAppFixture, ARefusedTimerReachesTheReport)
{
    timeouts.refusing = true;
    app.start();
    EXPECT_EQ(page.reports, std::vector<std::string>{kTimerRefusedText});
    EXPECT_EQ(app.cycle().indicators().state(Indicator::circle), State::green);
    timeouts.refusing = false;
    app.stop();
    EXPECT_EQ(app.cycle().indicators().state(Indicator::circle), State::black);
}
