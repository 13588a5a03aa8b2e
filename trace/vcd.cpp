/*
 * Writes a Trace, converted to a Waveform, as a value change dump. The header declares one
 * variable per dumped signal, and the begin time's values go under $dumpvars. After that, each
 * change is written, with a "#time" line only when the time moves on, and a final time line at the
 * end. The half-period is dumped only with VcdVector::include; identifiers come from signal
 * indexes, so leaving it out keeps the other codes unchanged.
 */
#include "trace/vcd.h"

#include "trace/waveform.h"

#include <optional>
#include <ostream>
#include <string>

namespace lab3 {
namespace {

// VCD identifiers: one printable character per signal.
char vcdCode(std::size_t signal) { return static_cast<char>('!' + signal); }

std::string vcdValue(std::size_t signal, std::uint32_t value)
{
    if (traceSignals()[signal].kind != SignalKind::number)
        return std::string(1, value ? '1' : '0') + vcdCode(signal);
    // Binary, most significant digit first, without leading zeros. Built by
    // appending: GCC 12 warns falsely (-Wrestrict) on string inserts here.
    std::string change = "b";
    // Finds the highest set bit: a value of 0 stops at bit 0 and gives "b0", while 400 gives
    // "b110010000".
    int top = 31;
    while (top > 0 && ((value >> top) & 1) == 0)
        --top;
    for (int bit = top; bit >= 0; --bit)
        change += ((value >> bit) & 1) ? '1' : '0';
    change += ' ';
    change += vcdCode(signal);
    return change;
}

} // namespace

void writeVcd(const Trace &trace, std::ostream &out, VcdVector halfPeriod)
{
    const Waveform waveform = toWaveform(trace);
    const auto signals = traceSignals();
    const auto dumped = [&](std::size_t signal) {
        return signals[signal].kind != SignalKind::number || halfPeriod == VcdVector::include;
    };
    out << "$comment lab3 exchange cycle; " << waveform.dropped << " earlier events dropped $end\n"
        << "$version lab3 $end\n"
        << "$timescale 1 us $end\n"
        << "$scope module lab3 $end\n";
    for (std::size_t signal = 0; signal < signals.size(); ++signal) {
        const TraceSignal &s = signals[signal];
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
    for (std::size_t signal = 0; signal < signals.size(); ++signal) {
        if (dumped(signal))
            out << vcdValue(signal, waveform.initial[signal]) << '\n';
    }
    out << "$end\n";

    // Starting at the begin time stops a change at that moment from repeating the "#" line already
    // written. Changes of undumped signals are skipped before they can emit a time line.
    std::optional<std::uint64_t> moment = waveform.beginMicros;
    for (const SignalChange &change : waveform.changes) {
        if (!dumped(change.signal))
            continue;
        if (change.micros != moment)
            out << '#' << change.micros << '\n';
        moment = change.micros;
        out << vcdValue(change.signal, change.value) << '\n';
    }
    // The last values hold until the trace ends.
    if (waveform.endMicros != moment)
        out << '#' << waveform.endMicros << '\n';
}

} // namespace lab3
