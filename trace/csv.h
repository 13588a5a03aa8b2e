#pragma once

#include "trace/recorder.h"

#include <iosfwd>

namespace lab3 {

// One row per event under a header row; times in ms with three decimals.
void writeCsv(const Trace &trace, std::ostream &out);

} // namespace lab3
