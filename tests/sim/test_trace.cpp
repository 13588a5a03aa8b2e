#include "cyclefixture.h"

#include "sim/trace.h"
#include "sim/traceexport.h"
#include "sim/tracescript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

using namespace lab3;
using lab3::testing::CycleFixture;

namespace {

constexpr std::uint64_t kMs = 1000; // microseconds

TraceEvent click(std::uint64_t micros, TraceEventKind kind)
{
    TraceEvent event;
    event.micros = micros;
    event.kind = kind;
    return event;
}

TraceEvent tick(std::uint64_t micros, int timer)
{
    TraceEvent event = click(micros, TraceEventKind::tick);
    event.timer = timer;
    return event;
}

TraceEvent change(std::uint64_t micros, Indicator indicator, State before, State after)
{
    TraceEvent event = click(micros, TraceEventKind::indicator);
    event.indicator = indicator;
    event.before = before;
    event.after = after;
    return event;
}

TraceEvent speed(std::uint64_t micros, std::uint32_t halfPeriod, std::string text)
{
    TraceEvent event = click(micros, TraceEventKind::speed);
    event.halfPeriodMs = halfPeriod;
    event.text = std::move(text);
    return event;
}

std::string describe(const TraceEvent &e)
{
    std::ostringstream out;
    out << e.micros << " kind " << int(e.kind) << " " << name(e.indicator) << " "
        << (e.before ? name(*e.before) : "-") << "->" << name(e.after) << " timer " << e.timer << " H "
        << e.halfPeriodMs << " '" << e.text << "'";
    return out.str();
}

void expectEvents(const std::vector<TraceEvent> &actual, const std::vector<TraceEvent> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "event " << i << ": " << describe(actual[i]) << " expected "
                                          << describe(expected[i]);
}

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

// The pulses of clicks: a click while a pulse is high lengthens it; one VCD
// moment holds one value per signal.
TEST(Waveform, ClickPulsesAndOneValuePerMoment)
{
    const auto script = parseScript("0 start; 0 stop; 500 start; 1000 speed 0; 1000 speed 200; 1000 stop");
    ASSERT_TRUE(std::holds_alternative<std::vector<ScriptAction>>(script));
    const Waveform wave = toWaveform(runScript(std::get<std::vector<ScriptAction>>(script)));
    const std::size_t start = signalIndex("start");
    const std::size_t stop = signalIndex("stop");
    const std::size_t lampGreen = signalIndex("lamp_green");
    const std::size_t halfPeriod = signalIndex("half_period");
    const std::vector<SignalChange> expected{
        // Start and Stop at 0: the lamp lit and put out within one moment is no change.
        {0, start, 1},
        {0, stop, 1},
        {kClickPulseMicros, start, 0},
        {kClickPulseMicros, stop, 0},
        {500 * kMs, start, 1},
        {500 * kMs, lampGreen, 1},
        {501 * kMs, start, 0},
        // 0 then 200 within one moment: one change, to 200.
        {1000 * kMs, stop, 1},
        {1000 * kMs, lampGreen, 0},
        {1000 * kMs, halfPeriod, 200},
    };
    std::vector<SignalChange> actual;
    for (const SignalChange &c : wave.changes) {
        if (c.signal == start || c.signal == stop || c.signal == lampGreen || c.signal == halfPeriod)
            actual.push_back(c);
    }
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << i << ": " << actual[i].micros << " " << actual[i].signal << "="
                                          << actual[i].value;
    // The Stop pulse at 1000 is still high at the end and is cut off there.
    EXPECT_EQ(wave.endMicros, 1000 * kMs);
}

TEST(TraceFormat, FollowsTheExtension)
{
    struct Case {
        const char *fileName;
        std::optional<TraceFormat> format;
    };
    const Case cases[] = {
        {"run.vcd", TraceFormat::vcd}, {"run.CSV", TraceFormat::csv}, {"dir.x/run.svg", TraceFormat::svg},
        {"run.txt", std::nullopt},     {"run", std::nullopt},         {"dir.vcd/run", std::nullopt},
        {".vcd", std::nullopt},        {"dir/.svg", std::nullopt},    {"run.vcd.bak", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(traceFormatFor(c.fileName), c.format) << c.fileName;
}

TEST(TraceScript, ReadsActionsOnLinesAndBetweenSemicolons)
{
    const auto parsed = parseScript("# a lab manual's run\n0 start; 1000 speed  $190 \r\n\n3000 stop # done\n3500 end\n");
    ASSERT_TRUE(std::holds_alternative<std::vector<ScriptAction>>(parsed));
    using K = ScriptAction::Kind;
    const std::vector<ScriptAction> expected{
        {0, K::start, "", 2}, {1000, K::speed, "$190", 2}, {3000, K::stop, "", 4}, {3500, K::end, "", 5}};
    EXPECT_EQ(std::get<std::vector<ScriptAction>>(parsed), expected);
}

TEST(TraceScript, NamesTheLineAndWhatWasExpected)
{
    struct Case {
        const char *script;
        int line;
        const char *message;
    };
    const Case cases[] = {
        {"0 start\nabc stop", 2, "expected a time in whole milliseconds, found 'abc'"},
        {"-5 start", 1, "expected a time in whole milliseconds, found '-5'"},
        {"10ms start", 1, "expected a time in whole milliseconds, found '10ms'"},
        {"0 start; 100 strat", 1, "expected start, stop, speed TEXT or end after the time, found 'strat'"},
        {"\n\n100", 3, "expected start, stop, speed TEXT or end after the time, found nothing"},
        {"100 stop now", 1, "expected nothing after stop, found 'now'"},
        {"500 start\n400 stop", 2, "expected a time of at least 500 ms (the previous action's), found '400'"},
        {"0 start; 100 end; 200 stop", 1, "expected nothing after end, found '200 stop'"},
        {"99999999999999999999 start", 1, "expected a time in whole milliseconds, found '99999999999999999999'"},
    };
    for (const Case &c : cases) {
        const auto parsed = parseScript(c.script);
        ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed)) << c.script;
        EXPECT_EQ(std::get<ScriptError>(parsed).line, c.line) << c.script;
        EXPECT_EQ(std::get<ScriptError>(parsed).message, c.message) << c.script;
    }
}

// The batch run is the cycle on the virtual clock: the same trace as the
// same inputs given by hand.
TEST(TraceScript, RunsTheCycleLikeTheInputsByHand)
{
    const auto parsed = parseScript("0 start; 1000 speed 200; 3000 stop; 3500 end");
    const Trace scripted = runScript(std::get<std::vector<ScriptAction>>(parsed));

    CycleFixture f;
    TraceRecorder recorder(f.clock);
    recorder.attach(f.cycle);
    f.start();
    f.at(1000);
    f.clock.dispatch([&] { f.cycle.SpinEdit1Change(200, "200"); });
    f.at(3000);
    f.stop();
    f.at(3500);
    const Trace byHand = recorder.trace();
    expectEvents(scripted.events, byHand.events);
    EXPECT_EQ(scripted.endMicros, 3500 * kMs);
}
