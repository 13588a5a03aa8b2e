#pragma once

#include "trace/recorder.h"
#include "trace/vcd.h"

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace lab3 {

// What a writer may be asked besides the trace; each reads only its own.
struct TraceOptions {
    VcdVector halfPeriod = VcdVector::omit;
};

// One file format of a recorded run. Their table is the one list of the
// formats: a file name's extension picks a row, and the command lines' texts
// and the page's download buttons are made from it.
struct TraceFormat {
    std::string_view name;        // "vcd": names the page's button
    std::string_view extension;   // ".vcd", matched in any case
    std::string_view description; // "value change dump", for the help texts
    std::string_view mimeType;    // of the page's download
    void (*write)(const Trace &trace, std::ostream &out, const TraceOptions &options);
};

std::span<const TraceFormat> traceFormats();

// The format a file name's extension names; none for a name that is only an
// extension.
const TraceFormat *traceFormatFor(std::string_view fileName);

void writeTrace(const Trace &trace, const TraceFormat &format, std::ostream &out,
                const TraceOptions &options = {});

// The extensions as a sentence lists them, each after `prefix`:
// ".vcd, .csv or .svg", or with "FILE" "FILE.vcd, FILE.csv or FILE.svg".
std::string traceExtensions(std::string_view prefix = {});
// "a value change dump (.vcd), a table (.csv) or a timing diagram (.svg)".
std::string traceFormatDescriptions();

} // namespace lab3
