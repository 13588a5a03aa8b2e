#pragma once

#include "trace/recorder.h"

#include <iosfwd>

namespace lab3 {

// The timing diagram: one lane per signal, a millisecond axis, A4 width.
void writeSvg(const Trace &trace, std::ostream &out);

} // namespace lab3
