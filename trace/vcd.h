#pragma once

#include "trace/recorder.h"

#include <iosfwd>

namespace lab3 {

// Value change dump, timescale 1 us, initial values in $dumpvars. The
// half-period goes in as a 32-bit vector only when asked: GTKWave reads
// vectors, but sigrok (PulseView's engine, 0.7.2 in Debian 12) stops reading
// at the first vector value and then shows nothing at all.
enum class VcdVector { omit, include };
void writeVcd(const Trace &trace, std::ostream &out, VcdVector halfPeriod = VcdVector::omit);

} // namespace lab3
