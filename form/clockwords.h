#pragma once

#include <string>

namespace lab3 {

class LabClock;

// The lab clock's state in the user's words, as every face shows it and a
// screen reader reads it: "Real time", "Paused", "Slow motion 1/10",
// "Paused, slow motion 1/10".
std::string clockStateText(const LabClock &clock);
// A slow-motion choice as a menu offers it: "Real time", "1/10".
std::string slowMotionText(unsigned divisor);

} // namespace lab3
