/*
 * Defines the timing diagram's signals and turns a recorded Trace into a Waveform of initial
 * values and changes. toWaveform walks the events in order, and Start and Stop clicks raise a
 * pulse signal for kClickPulseMicros. Every other event is applied to a TraceLevels copy, and all
 * non-pulse signals are then re-sampled through levelOf. Pulse ends are slotted in before each
 * event in time order, and ChangeList keeps only each signal's net change at each moment.
 */
#include "trace/waveform.h"

#include "i18n/words.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

namespace lab3 {
namespace {

constexpr State kGreenOnly[] = {State::green};
constexpr State kRedOnly[] = {State::red};
// The counter link: the gate wire is green in both lit states, the output
// wire green or red.
constexpr State kGateGreen[] = {State::green_green, State::green_red};
constexpr State kOutputGreen[] = {State::green_green};
constexpr State kOutputRed[] = {State::green_red};

// In the order of the handshake: the clicks, the object, the buses, the
// counter, the control arrow, then the half-period.
constexpr TraceSignal kSignals[] = {
    {"start", "Start", SignalKind::pulse, kBlack},
    {"stop", "Stop", SignalKind::pulse, kBlack},
    {"lamp_green", N_("lamp, green"), SignalKind::wire, kGreen, Indicator::circle, kGreenOnly},
    {"lamp_red", N_("lamp, red"), SignalKind::wire, kRed, Indicator::circle, kRedOnly},
    {"readiness_arrow_green", N_("readiness arrow, green"), SignalKind::wire, kGreen, Indicator::arow_l,
     kGreenOnly},
    {"bus_green", N_("bus, green"), SignalKind::wire, kGreen, Indicator::m, kGreenOnly},
    {"counter0_gate_green", N_("gate of counter 0, green"), SignalKind::wire, kGreen, Indicator::m1,
     kGateGreen},
    {"counter0_out_green", N_("output of counter 0, green"), SignalKind::wire, kGreen, Indicator::m1,
     kOutputGreen},
    {"counter0_out_red", N_("output of counter 0, red"), SignalKind::wire, kRed, Indicator::m1, kOutputRed},
    {"control_arrow_green", N_("control arrow, green"), SignalKind::wire, kGreen, Indicator::arow_r,
     kGreenOnly},
    {"control_arrow_red", N_("control arrow, red"), SignalKind::wire, kRed, Indicator::arow_r, kRedOnly},
    {"half_period", N_("half-period, ms"), SignalKind::number, kBlack},
};
constexpr std::size_t kSignalCount = std::size(kSignals);

constexpr std::uint64_t kMicrosPerMilli = 1000;

// Pulses always read 0 here, because only click events raise them. A wire is 1 only while its
// indicator has a state that is in highIn; counter0_gate_green, for instance, is high in
// green_green or green_red.
std::uint32_t levelOf(const TraceSignal &signal, const TraceLevels &levels)
{
    if (signal.kind == SignalKind::number)
        return levels.halfPeriodMs;
    if (signal.kind == SignalKind::pulse)
        return 0;
    const std::optional<State> state = levels.states[static_cast<std::size_t>(signal.indicator)];
    return state && std::find(signal.highIn.begin(), signal.highIn.end(), *state) != signal.highIn.end() ? 1 : 0;
}

// Collects changes moment by moment; of several at one moment only the last
// counts, and only if it differs from the value before that moment.
class ChangeList {
public:
    explicit ChangeList(Waveform &waveform)
        : waveform_(waveform), value_(waveform.initial), pending_(waveform.initial)
    {
    }

    // Calls must come in non-decreasing time: a new moment flushes the previous one, and changes
    // keeps the order of those flushes.
    void set(std::uint64_t micros, std::size_t signal, std::uint32_t value)
    {
        if (micros != moment_)
            flush();
        moment_ = micros;
        pending_[signal] = value;
    }

    void flush()
    {
        for (std::size_t signal = 0; signal < kSignalCount; ++signal) {
            // For example, a lamp set to 1 and back to 0 at one moment leaves pending equal to
            // value, so nothing is recorded. After a flush the two agree, so a second flush adds
            // nothing.
            if (pending_[signal] == value_[signal])
                continue;
            value_[signal] = pending_[signal];
            waveform_.changes.push_back({moment_, signal, value_[signal]});
        }
    }

private:
    Waveform &waveform_;
    std::vector<std::uint32_t> value_;   // as of the last flushed moment
    std::vector<std::uint32_t> pending_; // as of moment_
    std::uint64_t moment_ = 0;
};

} // namespace

std::span<const TraceSignal> traceSignals() { return kSignals; }

std::size_t signalIndex(std::string_view signalName)
{
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        if (kSignals[i].name == signalName)
            return i;
    }
    // An unknown name throws instead of giving an index past the table.
    throw std::invalid_argument("no signal named " + std::string(signalName));
}

std::string formatMillis(std::uint64_t micros)
{
    // The remainder is left-padded to three digits, so 5 gives "0.005" and 1234567 gives
    // "1234.567".
    std::string fraction = std::to_string(micros % kMicrosPerMilli);
    fraction.insert(0, 3 - fraction.size(), '0');
    return std::to_string(micros / kMicrosPerMilli) + '.' + fraction;
}

Waveform toWaveform(const Trace &trace)
{
    Waveform waveform;
    waveform.beginMicros = trace.beginMicros;
    waveform.dropped = trace.dropped;
    for (const TraceSignal &signal : kSignals)
        waveform.initial.push_back(levelOf(signal, trace.initial));

    ChangeList changes(waveform);
    TraceLevels levels = trace.initial;
    // When each click pulse ends, while it is high.
    std::array<std::optional<std::uint64_t>, kSignalCount> pulseEnd{};
    const auto endPulsesBefore = [&](std::uint64_t limit, bool inclusive) {
        for (;;) {
            std::optional<std::size_t> first;
            for (std::size_t signal = 0; signal < kSignalCount; ++signal) {
                const auto &end = pulseEnd[signal];
                // Picks the earliest pending end within the limit; ending pulses one at a time in
                // that order keeps the set calls in time order.
                if (end && (*end < limit || (inclusive && *end == limit))
                    && (!first || *end < *pulseEnd[*first]))
                    first = signal;
            }
            if (!first)
                return;
            changes.set(*pulseEnd[*first], *first, 0);
            pulseEnd[*first].reset();
        }
    };

    for (const TraceEvent &event : trace.events) {
        // The bound is exclusive here, so a click landing exactly when its pulse would end extends
        // the pulse instead of dropping and raising it at one moment.
        endPulsesBefore(event.micros, false);
        if (event.kind == TraceEventKind::start || event.kind == TraceEventKind::stop) {
            const std::size_t signal = signalIndex(name(event.kind));
            // A click while the pulse is high only moves its end: clicks at 10,000 and 10,400 us
            // give one pulse from 10,000 to 11,400.
            if (!pulseEnd[signal])
                changes.set(event.micros, signal, 1);
            pulseEnd[signal] = event.micros + kClickPulseMicros;
            continue;
        }
        levels.apply(event);
        for (std::size_t signal = 0; signal < kSignalCount; ++signal) {
            if (kSignals[signal].kind != SignalKind::pulse)
                changes.set(event.micros, signal, levelOf(kSignals[signal], levels));
        }
    }
    // A pulse still high at the end is cut off there.
    endPulsesBefore(trace.endMicros, true);
    changes.flush();
    // The end never precedes the last recorded change, so the final piece drawn or dumped never
    // runs backwards.
    const std::uint64_t last = waveform.changes.empty() ? trace.beginMicros : waveform.changes.back().micros;
    waveform.endMicros = std::max(trace.endMicros, last);
    return waveform;
}

} // namespace lab3
