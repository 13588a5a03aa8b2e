/*
 * Writes a recorded run as CSV rows ended by CR LF. A header comes first, then a row with the
 * dropped-event count, one row per indicator with its starting state, and one with the starting
 * half-period. Then comes one row per event and a closing "end" row at the trace's end time. Only
 * the state and value columns go through quoting; time, event and indicator names are written as
 * they are.
 */
#include "trace/csv.h"

#include "trace/waveform.h"

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace lab3 {
namespace {

// A CSV field, quoted when it holds a separator, a quote, a line break or
// spaces at either end.
std::string csvField(std::string_view text)
{
    // Spaces at either end are quoted too, so " 400" survives as "\" 400\"".
    const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos
                       || (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote)
        return std::string(text);
    std::string field = "\"";
    // Each quote inside is doubled: a"b becomes "a""b".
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
    out << formatMillis(micros) << ',' << event << ',' << indicator << ',' << csvField(state) << ','
        << csvField(value) << "\r\n";
}

// An indicator with no state gives an empty field.
std::string optionalName(std::optional<State> state) { return state ? std::string(name(*state)) : std::string(); }

} // namespace

void writeCsv(const Trace &trace, std::ostream &out)
{
    out << "time_ms,event,indicator,state,value\r\n";
    // Stamped at the trace's beginning, with the count in the value column.
    csvRow(out, trace.beginMicros, "dropped", "", "", std::to_string(trace.dropped));
    for (Indicator indicator : kIndicators)
        csvRow(out, trace.beginMicros, "initial", name(indicator),
               optionalName(trace.initial.states[static_cast<std::size_t>(indicator)]), "");
    // The half-period row is told from the indicator rows by its empty indicator column.
    csvRow(out, trace.beginMicros, "initial", "", "", std::to_string(trace.initial.halfPeriodMs));
    for (const TraceEvent &event : trace.events) {
        switch (event.kind) {
        case TraceEventKind::indicator:
            // The state reached goes in the state column and the one before in the value column,
            // which is empty when there was none.
            csvRow(out, event.micros, name(event.kind), name(event.indicator), name(event.after),
                   optionalName(event.before));
            break;
        case TraceEventKind::start:
        case TraceEventKind::stop:
            csvRow(out, event.micros, name(event.kind), "", "", "");
            break;
        case TraceEventKind::tick:
            // The value names the timer, as in "Timer2".
            csvRow(out, event.micros, name(event.kind), "", "", "Timer" + std::to_string(event.timer));
            break;
        case TraceEventKind::speed:
            // The field's text goes in the state column and the half-period in ms in the value
            // column.
            csvRow(out, event.micros, name(event.kind), "", event.text, std::to_string(event.halfPeriodMs));
            break;
        }
    }
    csvRow(out, trace.endMicros, "end", "", "", "");
}

} // namespace lab3
