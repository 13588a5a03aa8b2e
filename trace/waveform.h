#pragma once

#include "sim/colours.h"
#include "trace/recorder.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lab3 {

// The signals of a timing diagram, in the schematic's words: one 1-bit wire
// per colour of each indicator (both wires low is black), the Start and Stop
// clicks as pulses, and the half-period as a 32-bit number.
enum class SignalKind { wire, pulse, number };

struct TraceSignal {
    std::string_view name;   // the waveform name, e.g. "lamp_red"
    std::string_view label;  // the diagram's lane name, e.g. "lamp, red"
    SignalKind kind;
    Rgb colour;              // ink of a wire or a pulse
    // A wire is high while its indicator shows one of these states.
    Indicator indicator = Indicator::m;
    std::span<const State> highIn = {};
};

std::span<const TraceSignal> traceSignals();
std::size_t signalIndex(std::string_view name);

// A click pulse lasts this long, so that it shows at a viewer's millisecond
// zoom; a click while one is high lengthens it.
inline constexpr std::uint64_t kClickPulseMicros = 1000;
inline constexpr unsigned kNumberBits = 32;

struct SignalChange {
    std::uint64_t micros;
    std::size_t signal;
    std::uint32_t value;
    friend bool operator==(const SignalChange &, const SignalChange &) = default;
};

// The trace as the signals above: their values at the beginning and every
// change after it, in time order, at most one per signal and moment.
struct Waveform {
    std::vector<std::uint32_t> initial;
    std::vector<SignalChange> changes;
    std::uint64_t beginMicros = 0;
    std::uint64_t endMicros = 0;
    std::uint64_t dropped = 0;
};

Waveform toWaveform(const Trace &trace);

// Microseconds as milliseconds with three decimals: 400000 -> "400.000".
std::string formatMillis(std::uint64_t micros);

} // namespace lab3
