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

// The controls' own words, the same on every face.
inline constexpr const char *kPauseText = "Pause";
inline constexpr const char *kResumeText = "Resume";
inline constexpr const char *kStepText = "Step";
inline constexpr const char *kSlowMotionText = "Slow motion";
inline constexpr const char *kSlowerText = "Slower";
inline constexpr const char *kFasterText = "Faster";
inline constexpr const char *kClockText = "Lab clock";

} // namespace lab3
