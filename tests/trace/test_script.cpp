/*
 * Tests the script parser and the batch run of the cycle. parseScript yields either the list of
 * ScriptAction or one ScriptError carrying a line number and message. runScript plays the actions
 * on a virtual clock and returns a Trace. The last test records the same inputs given through a
 * CycleFixture with a TraceRecorder and requires both event lists to match.
 */
#include "cyclefixture.h"
#include "traceevents.h"

#include "trace/recorder.h"
#include "form/scriptrun.h"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

using namespace lab3;
using namespace lab3::testing;

TEST(TraceScript, ReadsActionsOnLinesAndBetweenSemicolons)
{
    const auto parsed = parseScript("# a lab manual's run\n0 start; 1000 speed  $190 \r\n\n3000 stop # done\n3500 end\n");
    ASSERT_TRUE(std::holds_alternative<std::vector<ScriptAction>>(parsed));
    using K = ScriptAction::Kind;
    // Each action is time in ms, kind, text (empty for kinds that take none) and the source line
    // it came from.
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
        {"0 start; 100 strat", 1, "expected start, stop, speed TEXT, key KEY, type TEXT, paste TEXT, press ARROW, release or end after the time, found 'strat'"},
        {"\n\n100", 3, "expected start, stop, speed TEXT, key KEY, type TEXT, paste TEXT, press ARROW, release or end after the time, found nothing"},
        {"100 stop now", 1, "expected nothing after stop, found 'now'"},
        {"100 key f1", 1,
         "expected a key (tab, backtab, enter, space, escape, up, down, left, right, home, end, backspace) after key, "
         "found 'f1'"},
        {"100 press", 1, "expected an arrow (up, down) after press, found nothing"},
        {"100 release up", 1, "expected nothing after release, found 'up'"},
        {"500 start\n400 stop", 2, "expected a time of at least 500 ms (the previous action's), found '400'"},
        {"0 start; 100 end; 200 stop", 1, "expected nothing after end, found '200 stop'"},
        {"99999999999999999999 start", 1, "expected a time in whole milliseconds, found '99999999999999999999'"},
    };
    for (const Case &c : cases) {
        const auto parsed = parseScript(c.script);
        // The script text is streamed into each failure so the failing case is named.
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

    // The recorder is attached before start so it sees every event, including those at time 0.
    CycleFixture f;
    TraceRecorder recorder(f.clock);
    recorder.attach(f.cycle);
    f.start();
    f.at(1000);
    // The change is dispatched through the clock so it runs in the cycle's own turn at 1000 ms, as
    // a spin edit change would.
    f.clock.dispatch([&] { f.cycle.SpinEdit1Change(200, "200"); });
    f.at(3000);
    f.stop();
    // Advancing to 3500 ms matches the scripted end, so both traces cover the same span.
    f.at(3500);
    const Trace byHand = recorder.trace();
    expectEvents(scripted.events, byHand.events);
    // The end action sets the trace's end, 3500 × kMs = 3,500,000 µs.
    EXPECT_EQ(scripted.endMicros, 3500 * kMs);
}
