#include "cyclefixture.h"
#include "traceevents.h"

#include "trace/csv.h"
#include "trace/recorder.h"
#include "trace/svg.h"
#include "trace/vcd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

using namespace lab3;
using namespace lab3::testing;

namespace {

// The same inputs twice: one run recorded into a small ring, one whole.
struct RingBesideWhole {
    explicit RingBesideWhole(std::size_t capacity) : ring(f.clock, capacity), all(whole.clock)
    {
        ring.attach(f.cycle);
        all.attach(whole.cycle);
    }
    void start(std::int32_t speed)
    {
        for (CycleFixture *run : {&f, &whole}) {
            run->speed(speed);
            run->start();
        }
    }
    void at(VirtualClock::Millis t)
    {
        f.at(t);
        whole.at(t);
    }

    CycleFixture f;
    CycleFixture whole;
    TraceRecorder ring;
    TraceRecorder all;
};

} // namespace

// The normal run with H = 400: every handler's cause first, then exactly the
// indicators that change, at the milliseconds of the timeline.
TEST(TraceRecorder, RecordsTheNormalRunAtItsMicroseconds)
{
    using I = Indicator;
    using S = State;
    using K = TraceEventKind;
    CycleFixture f;
    f.at(100);
    TraceRecorder recorder(f.clock);
    recorder.attach(f.cycle);
    f.at(1000);
    f.start();
    f.at(1000 + 400 + 3 * 400 + 100);
    f.stop();
    f.at(3000);

    const Trace trace = recorder.trace();
    EXPECT_EQ(trace.beginMicros, 100 * kMs);
    EXPECT_EQ(trace.endMicros, 3000 * kMs);
    EXPECT_EQ(trace.dropped, 0u);
    for (Indicator indicator : kIndicators)
        EXPECT_EQ(trace.initial.states[static_cast<std::size_t>(indicator)], S::black);
    EXPECT_EQ(trace.initial.halfPeriodMs, 400u);

    const std::uint64_t t0 = 1000 * kMs;
    const std::uint64_t delay = t0 + 400 * kMs;
    const std::uint64_t h = 400 * kMs;
    expectEvents(trace.events, {
        click(t0, K::start),
        change(t0, I::circle, S::black, S::green),
        change(t0, I::arow_l, S::black, S::green),
        tick(delay, 1),
        change(delay, I::m, S::black, S::green),
        change(delay, I::m1, S::black, S::green_green),
        // The first green half only lights the control arrow.
        tick(delay + h, 2),
        change(delay + h, I::arow_r, S::black, S::green),
        tick(delay + 2 * h, 3),
        change(delay + 2 * h, I::m1, S::green_green, S::green_red),
        change(delay + 2 * h, I::arow_r, S::green, S::red),
        change(delay + 2 * h, I::circle, S::green, S::red),
        tick(delay + 3 * h, 2),
        change(delay + 3 * h, I::m1, S::green_red, S::green_green),
        change(delay + 3 * h, I::arow_r, S::red, S::green),
        change(delay + 3 * h, I::circle, S::red, S::green),
        click(delay + 3 * h + 100 * kMs, K::stop),
        change(delay + 3 * h + 100 * kMs, I::m, S::green, S::black),
        change(delay + 3 * h + 100 * kMs, I::m1, S::green_green, S::black),
        change(delay + 3 * h + 100 * kMs, I::circle, S::green, S::black),
        change(delay + 3 * h + 100 * kMs, I::arow_l, S::green, S::black),
        change(delay + 3 * h + 100 * kMs, I::arow_r, S::green, S::black),
    });
}

TEST(TraceRecorder, RecordsSpeedChangesWithTheirTextAndBitPattern)
{
    CycleFixture f;
    TraceRecorder recorder(f.clock);
    recorder.attach(f.cycle);
    f.at(5);
    f.clock.dispatch([&] { f.cycle.SpinEdit1Change(400, "0400"); });
    f.speed(-20);
    expectEvents(recorder.trace().events, {speed(5 * kMs, 400, "0400"), speed(5 * kMs, 0xFFFFFFECu, "-20")});
}

// A text the field shows through a window is kept as its two ends: a field
// of megabytes costs the recording a few bytes a change, not a copy.
TEST(TraceRecorder, KeepsOnlyTheEndsOfALongSpeedText)
{
    CycleFixture f;
    TraceRecorder recorder(f.clock);
    recorder.attach(f.cycle);
    const std::string longest(TraceRecorder::kLongestText, '0');
    f.clock.dispatch([&] { f.cycle.SpinEdit1Change(0, longest); });
    // Two-byte characters, so that neither end may cut one in half.
    std::string text = "1" + std::string(10000, '0');
    for (int i = 0; i < 100; ++i)
        text += "\xC3\xA9";
    text += "300";
    f.clock.dispatch([&] { f.cycle.SpinEdit1Change(300, text); });
    const Trace trace = recorder.trace();
    ASSERT_EQ(trace.events.size(), 2u);
    EXPECT_EQ(trace.events[0].text, longest);
    const std::string &kept = trace.events[1].text;
    EXPECT_EQ(kept, text.substr(0, 64) + "\xE2\x80\xA6" + text.substr(text.size() - 63));
    EXPECT_EQ(trace.events[1].halfPeriodMs, 300u);
}

TEST(TraceRecorder, StopsRecordingWhenDetached)
{
    CycleFixture f;
    {
        TraceRecorder recorder(f.clock);
        recorder.attach(f.cycle);
        f.start();
        EXPECT_EQ(recorder.trace().events.size(), 3u);
    }
    // The recorder is gone; the cycle must not call it.
    f.at(2000);
    f.stop();
}

// The recorder is one listener among any number: joining and leaving does
// not silence the window's repaint listener or a second recorder.
TEST(TraceRecorder, LeavesOtherListenersInPlace)
{
    struct Pictures : IndicatorObserver {
        int changes = 0;
        void pictureVisibilityChanged(Picture, bool) override { ++changes; }
    } pictures;
    struct States : IndicatorStateObserver {
        int changes = 0;
        void stateChanged(Indicator, std::optional<State>, State) override { ++changes; }
    } states;
    CycleFixture f;
    f.cycle.pictureListeners().add(&pictures);
    f.cycle.stateListeners().add(&states);
    TraceRecorder kept(f.clock);
    kept.attach(f.cycle);
    {
        TraceRecorder passing(f.clock);
        passing.attach(f.cycle);
        passing.detach();
    }
    f.start(); // lamp and readiness arrow: two states, four pictures
    EXPECT_EQ(pictures.changes, 4);
    EXPECT_EQ(states.changes, 2);
    EXPECT_EQ(kept.trace().events.size(), 3u);
}

// A long run keeps only the newest events; the older ones fold into the
// starting levels, so the kept ones still end on the display the window shows.
TEST(TraceRecorder, KeepsARingOfTheNewestEventsAndCountsTheDropped)
{
    constexpr std::size_t kCapacity = 16;
    RingBesideWhole runs(kCapacity);
    runs.start(1);
    runs.at(10'000);
    const Trace full = runs.all.trace();
    const Trace kept = runs.ring.trace();
    ASSERT_GT(full.events.size(), kCapacity);
    EXPECT_EQ(kept.events.size(), kCapacity);
    EXPECT_EQ(kept.dropped, full.events.size() - kCapacity);
    expectEvents(kept.events, std::vector<TraceEvent>(full.events.end() - kCapacity, full.events.end()));

    TraceLevels replayed = full.initial;
    for (std::size_t i = 0; i < kept.dropped; ++i)
        replayed.apply(full.events[i]);
    EXPECT_EQ(kept.initial, replayed);
    EXPECT_EQ(kept.beginMicros, full.events[kept.dropped - 1].micros);

    // Every export says how many were dropped.
    const std::string dropped = std::to_string(kept.dropped);
    std::ostringstream vcd, csv, svg;
    writeVcd(kept, vcd);
    writeCsv(kept, csv);
    writeSvg(kept, svg);
    EXPECT_NE(vcd.str().find("; " + dropped + " earlier events dropped $end"), std::string::npos);
    EXPECT_NE(csv.str().find(",dropped,,," + dropped + "\r\n"), std::string::npos);
    EXPECT_NE(svg.str().find("; " + dropped + " earlier events dropped</text>"), std::string::npos);
}

// The recent part of a long run: the events of the span and the levels at
// its beginning, as replayed from the whole run, whether the span moves on,
// grows back or loses events to the ring between two calls.
TEST(TraceRecorder, RecentGivesTheLastSpanWithItsStartingLevels)
{
    constexpr std::size_t kCapacity = 256;
    RingBesideWhole runs(kCapacity);
    TraceRecorder &ring = runs.ring;
    runs.start(20);
    struct Step {
        VirtualClock::Millis at;
        std::uint64_t spanMs;
    };
    // Short of the ring's reach, moving on, growing back, after drops, the whole ring.
    for (const Step step : {Step{800, 100}, Step{880, 100}, Step{900, 230}, Step{2500, 200}, Step{2510, 150},
                            Step{4000, 100'000}}) {
        SCOPED_TRACE(step.at);
        runs.at(step.at);
        const Trace recent = ring.recent(step.spanMs * kMs);
        const Trace full = runs.all.trace();
        const std::uint64_t ringBegin = ring.dropped() ? full.events[ring.dropped() - 1].micros : 0;
        const std::uint64_t span = step.spanMs * kMs;
        const std::uint64_t from = std::max(full.endMicros > span ? full.endMicros - span : 0, ringBegin);
        EXPECT_EQ(recent.beginMicros, from);
        EXPECT_EQ(recent.endMicros, full.endMicros);
        EXPECT_EQ(recent.dropped, ring.dropped());
        TraceLevels replayed = full.initial;
        std::vector<TraceEvent> after;
        for (const TraceEvent &event : full.events) {
            if (event.micros < from || (&event - full.events.data()) < static_cast<std::ptrdiff_t>(ring.dropped()))
                replayed.apply(event);
            else
                after.push_back(event);
        }
        EXPECT_EQ(recent.initial, replayed);
        expectEvents(recent.events, after);
    }
    EXPECT_GT(ring.dropped(), 0u);
    EXPECT_EQ(ring.recorded(), runs.all.recorded());
}
