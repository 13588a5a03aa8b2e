/*
 * Expected recorder events are built with click, tick, change and speed, each layering its fields
 * on an event from click. The lists are then checked with expectEvents against what TraceRecorder
 * produced, and describe turns each mismatch into readable text.
 */
#pragma once

#include "trace/recorder.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// Recorded events built by hand, and their comparison with a readable
// account of the first that differs.
namespace lab3::testing {

// TraceEvent::micros counts microseconds, so tests write times as ms * kMs, e.g. 1000 * kMs =
// 1,000,000.
inline constexpr std::uint64_t kMs = 1000; // microseconds

// Every field other than time and kind keeps TraceEvent's default. An expected event therefore
// equals a recorded one only if the recorder leaves those fields the same way.
inline TraceEvent click(std::uint64_t micros, TraceEventKind kind)
{
    TraceEvent event;
    event.micros = micros;
    event.kind = kind;
    return event;
}

inline TraceEvent tick(std::uint64_t micros, int timer)
{
    TraceEvent event = click(micros, TraceEventKind::tick);
    event.timer = timer;
    return event;
}

inline TraceEvent change(std::uint64_t micros, Indicator indicator, State before, State after)
{
    TraceEvent event = click(micros, TraceEventKind::indicator);
    event.indicator = indicator;
    event.before = before;
    event.after = after;
    return event;
}

inline TraceEvent speed(std::uint64_t micros, std::uint32_t halfPeriod, std::string text)
{
    TraceEvent event = click(micros, TraceEventKind::speed);
    event.halfPeriodMs = halfPeriod;
    event.text = std::move(text);
    return event;
}

inline std::string describe(const TraceEvent &e)
{
    // Kind prints as its integer, and an empty before prints as '-'.
    std::ostringstream out;
    out << e.micros << " kind " << int(e.kind) << " " << name(e.indicator) << " "
        << (e.before ? name(*e.before) : "-") << "->" << name(e.after) << " timer " << e.timer << " H "
        << e.halfPeriodMs << " '" << e.text << "'";
    return out.str();
}

inline void expectEvents(const std::vector<TraceEvent> &actual, const std::vector<TraceEvent> &expected)
{
    // A size mismatch stops here, which keeps the indexing below in range for both lists. After
    // that, each differing index is reported, not just the first.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << "event " << i << ": " << describe(actual[i]) << " expected "
                                          << describe(expected[i]);
}

} // namespace lab3::testing
