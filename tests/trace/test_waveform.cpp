#include "traceevents.h"

#include "form/scriptrun.h"
#include "trace/waveform.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <variant>
#include <vector>

using namespace lab3;
using lab3::testing::kMs;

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
