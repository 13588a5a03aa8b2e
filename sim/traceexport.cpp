/*
 * Turns a recorded trace into export files. toWaveform replays the events over the initial levels,
 * making each Start or Stop click a pulse of kClickPulseMicros, and ChangeList reduces the result
 * to at most one change per signal per moment. writeVcd writes that waveform, writeCsv lists the
 * raw events row by row, and writeTrace picks the writer by format. Each signal's position in
 * kSignals is its index in every waveform vector and also gives its VCD identifier.
 */
#include "sim/traceexport.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <string>

namespace lab3 {
namespace {

// Each table lists the indicator states in which a wire signal reads 1; any other state, or none,
// reads 0.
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
    {"lamp_green", "lamp, green", SignalKind::wire, kGreen, Indicator::circle, kGreenOnly},
    {"lamp_red", "lamp, red", SignalKind::wire, kRed, Indicator::circle, kRedOnly},
    {"readiness_arrow_green", "readiness arrow, green", SignalKind::wire, kGreen, Indicator::arow_l,
     kGreenOnly},
    {"bus_green", "bus, green", SignalKind::wire, kGreen, Indicator::m, kGreenOnly},
    {"counter0_gate_green", "gate of counter 0, green", SignalKind::wire, kGreen, Indicator::m1,
     kGateGreen},
    {"counter0_out_green", "output of counter 0, green", SignalKind::wire, kGreen, Indicator::m1,
     kOutputGreen},
    {"counter0_out_red", "output of counter 0, red", SignalKind::wire, kRed, Indicator::m1, kOutputRed},
    {"control_arrow_green", "control arrow, green", SignalKind::wire, kGreen, Indicator::arow_r,
     kGreenOnly},
    {"control_arrow_red", "control arrow, red", SignalKind::wire, kRed, Indicator::arow_r, kRedOnly},
    {"half_period", "half-period, ms", SignalKind::number, kBlack},
};
constexpr std::size_t kSignalCount = std::size(kSignals);

constexpr std::uint64_t kMicrosPerMilli = 1000;

// Number signals carry the half-period, and wire signals read 1 when their indicator's state is in
// highIn. Pulses read 0 here because their highs come only from click events in toWaveform.
// Example: with counter 0 in green_red, its gate and red output read 1 and its green output reads
// 0.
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
    // Both copies start at the waveform's initial levels, so a value equal to its initial one
    // never becomes a change; initial must be filled before this object is built.
    explicit ChangeList(Waveform &waveform)
        : waveform_(waveform), value_(waveform.initial), pending_(waveform.initial)
    {
    }

    void set(std::uint64_t micros, std::size_t signal, std::uint32_t value)
    {
        // A new moment first commits the previous one. Example: the red lamp set to 1 and back to
        // 0 at one moment leaves pending equal to value_, so nothing is recorded.
        if (micros != moment_)
            flush();
        moment_ = micros;
        pending_[signal] = value;
    }

    void flush()
    {
        for (std::size_t signal = 0; signal < kSignalCount; ++signal) {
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

// The array is indexed by the enumerator's value, so its order must follow TraceEventKind; the
// start and stop names double as signal names.
std::string_view eventName(TraceEventKind kind)
{
    constexpr std::string_view names[] = {"indicator", "start", "stop", "speed", "tick"};
    return names[static_cast<std::size_t>(kind)];
}

// A CSV field, quoted when it holds a separator, a quote, a line break or
// spaces at either end.
std::string csvField(std::string_view text)
{
    // Example: the text say "hi" holds quotes, so it is wrapped in quotes with each inner quote
    // doubled, giving "say ""hi""".
    const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos
                       || (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote)
        return std::string(text);
    std::string field = "\"";
    for (const char c : text) {
        if (c == '"')
            field += '"';
        field += c;
    }
    return field + '"';
}

void csvRow(std::ostream &out, std::uint64_t micros, std::string_view event, std::string_view indicator,
            std::string_view state, std::string_view value)
{
    // Only the state and value columns go through csvField; time, event and indicator are written
    // as they are, and each row ends in CRLF.
    out << formatMillis(micros) << ',' << event << ',' << indicator << ',' << csvField(state) << ','
        << csvField(value) << "\r\n";
}

std::string optionalName(std::optional<State> state) { return state ? std::string(name(*state)) : std::string(); }

// VCD identifiers: one printable character per signal.
char vcdCode(std::size_t signal) { return static_cast<char>('!' + signal); }

std::string vcdValue(const TraceSignal &signal, std::uint32_t value)
{
    // Scalars print the digit right before the identifier; vectors print b, the digits, a space
    // and the identifier. The identifier comes from the signal's position, so signal must be an
    // element of kSignals.
    if (signal.kind != SignalKind::number)
        return std::string(1, value ? '1' : '0') + vcdCode(static_cast<std::size_t>(&signal - kSignals));
    // Binary, most significant digit first, without leading zeros. Built by
    // appending: GCC 12 warns falsely (-Wrestrict) on string inserts here.
    std::string change = "b";
    int top = 31;
    // The scan stops at bit 0, so zero still prints as b0; 400 prints as b110010000.
    while (top > 0 && ((value >> top) & 1) == 0)
        --top;
    for (int bit = top; bit >= 0; --bit)
        change += ((value >> bit) & 1) ? '1' : '0';
    change += ' ';
    change += vcdCode(static_cast<std::size_t>(&signal - kSignals));
    return change;
}

} // namespace

std::span<const TraceSignal> traceSignals() { return kSignals; }

std::size_t signalIndex(std::string_view signalName)
{
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        if (kSignals[i].name == signalName)
            return i;
    }
    throw std::invalid_argument("no signal named " + std::string(signalName));
}

std::string formatMillis(std::uint64_t micros)
{
    // Example: 1234567 µs gives 1234 and fraction 567, so 1234.567; 5 µs gives fraction 5, padded
    // to 005, so 0.005.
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
    // Lowers, in time order, every pulse ending before limit, or at it when inclusive. Each pass
    // takes the earliest pending end, the lower index on ties, so ChangeList sees moments in
    // order.
    const auto endPulsesBefore = [&](std::uint64_t limit, bool inclusive) {
        for (;;) {
            std::optional<std::size_t> first;
            for (std::size_t signal = 0; signal < kSignalCount; ++signal) {
                const auto &end = pulseEnd[signal];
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
        // Pulses that end at the event's own moment stay high through it, so a click landing
        // exactly at a pulse's end continues that pulse. Since each pulse ending before an event
        // is lowered first, no moment passed to ChangeList is earlier than the one before.
        endPulsesBefore(event.micros, false);
        if (event.kind == TraceEventKind::start || event.kind == TraceEventKind::stop) {
            const std::size_t signal = signalIndex(eventName(event.kind));
            // A click while its pulse is still high makes no new rising edge; it only moves the
            // end to kClickPulseMicros after this click.
            if (!pulseEnd[signal])
                changes.set(event.micros, signal, 1);
            pulseEnd[signal] = event.micros + kClickPulseMicros;
            continue;
        }
        // After the event is applied, every wire and number signal is set anew at its moment;
        // ChangeList keeps only those that differ.
        levels.apply(event);
        for (std::size_t signal = 0; signal < kSignalCount; ++signal) {
            if (kSignals[signal].kind != SignalKind::pulse)
                changes.set(event.micros, signal, levelOf(kSignals[signal], levels));
        }
    }
    // A pulse still high at the end is cut off there.
    endPulsesBefore(trace.endMicros, true);
    // Commits the last moment, which set alone never does.
    changes.flush();
    // The waveform ends at the trace's end or at the last change, whichever is later; with no
    // changes the begin time is compared instead.
    const std::uint64_t last = waveform.changes.empty() ? trace.beginMicros : waveform.changes.back().micros;
    waveform.endMicros = std::max(trace.endMicros, last);
    return waveform;
}

std::optional<TraceFormat> traceFormatFor(std::string_view fileName)
{
    const std::size_t dot = fileName.rfind('.');
    const std::size_t slash = fileName.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    std::string extension(fileName.substr(dot + 1));
    for (char &c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A name that is only an extension names no file.
    if (dot == 0 || (slash != std::string_view::npos && dot == slash + 1))
        return std::nullopt;
    if (extension == "vcd")
        return TraceFormat::vcd;
    if (extension == "csv")
        return TraceFormat::csv;
    if (extension == "svg")
        return TraceFormat::svg;
    return std::nullopt;
}

void writeVcd(const Trace &trace, std::ostream &out, VcdVector halfPeriod)
{
    const Waveform waveform = toWaveform(trace);
    // The half-period vector is declared, dumped and changed only with VcdVector::include; wire
    // and pulse signals always are.
    const auto dumped = [halfPeriod](std::size_t signal) {
        return kSignals[signal].kind != SignalKind::number || halfPeriod == VcdVector::include;
    };
    out << "$comment lab3 exchange cycle; " << waveform.dropped << " earlier events dropped $end\n"
        << "$version lab3 $end\n"
        << "$timescale 1 us $end\n"
        << "$scope module lab3 $end\n";
    for (std::size_t signal = 0; signal < kSignalCount; ++signal) {
        const TraceSignal &s = kSignals[signal];
        if (!dumped(signal))
            continue;
        if (s.kind == SignalKind::number)
            out << "$var wire " << kNumberBits << ' ' << vcdCode(signal) << ' ' << s.name << " ["
                << kNumberBits - 1 << ":0] $end\n";
        else
            out << "$var wire 1 " << vcdCode(signal) << ' ' << s.name << " $end\n";
    }
    out << "$upscope $end\n$enddefinitions $end\n";
    out << '#' << waveform.beginMicros << "\n$dumpvars\n";
    for (std::size_t signal = 0; signal < kSignalCount; ++signal) {
        if (dumped(signal))
            out << vcdValue(kSignals[signal], waveform.initial[signal]) << '\n';
    }
    out << "$end\n";

    // Since moment starts at beginMicros, a change at the begin time follows $dumpvars without a
    // repeated stamp, and a stamp is written only when the moment moves.
    std::optional<std::uint64_t> moment = waveform.beginMicros;
    for (const SignalChange &change : waveform.changes) {
        if (!dumped(change.signal))
            continue;
        if (change.micros != moment)
            out << '#' << change.micros << '\n';
        moment = change.micros;
        out << vcdValue(kSignals[change.signal], change.value) << '\n';
    }
    // The last values hold until the trace ends.
    if (waveform.endMicros != moment)
        out << '#' << waveform.endMicros << '\n';
}

void writeCsv(const Trace &trace, std::ostream &out)
{
    // After the header come a dropped row, an initial row per indicator and one for the
    // half-period, then a row per event and an end row.
    out << "time_ms,event,indicator,state,value\r\n";
    csvRow(out, trace.beginMicros, "dropped", "", "", std::to_string(trace.dropped));
    for (Indicator indicator : kIndicators)
        csvRow(out, trace.beginMicros, "initial", name(indicator),
               optionalName(trace.initial.states[static_cast<std::size_t>(indicator)]), "");
    csvRow(out, trace.beginMicros, "initial", "", "", std::to_string(trace.initial.halfPeriodMs));
    for (const TraceEvent &event : trace.events) {
        switch (event.kind) {
        case TraceEventKind::indicator:
            // Indicator rows put the new state in the state column and the previous one, empty if
            // none, in the value column.
            csvRow(out, event.micros, eventName(event.kind), name(event.indicator), name(event.after),
                   optionalName(event.before));
            break;
        case TraceEventKind::start:
        case TraceEventKind::stop:
            csvRow(out, event.micros, eventName(event.kind), "", "", "");
            break;
        case TraceEventKind::tick:
            csvRow(out, event.micros, eventName(event.kind), "", "", "Timer" + std::to_string(event.timer));
            break;
        case TraceEventKind::speed:
            csvRow(out, event.micros, eventName(event.kind), "", event.text, std::to_string(event.halfPeriodMs));
            break;
        }
    }
    csvRow(out, trace.endMicros, "end", "", "", "");
}

void writeTrace(const Trace &trace, TraceFormat format, std::ostream &out, VcdVector halfPeriod)
{
    switch (format) {
    case TraceFormat::vcd: writeVcd(trace, out, halfPeriod); return;
    case TraceFormat::csv: writeCsv(trace, out); return;
    case TraceFormat::svg: writeSvg(trace, out); return;
    }
}

} // namespace lab3
