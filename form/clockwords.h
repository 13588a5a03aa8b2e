#pragma once

#include "i18n/words.h"

#include <string>

namespace lab3 {

class LabClock;

// The lab clock's state in the user's words, as every face shows it and a
// screen reader reads it: "Real time", "Paused", "Slow motion 1/10",
// "Paused, slow motion 1/10".
std::string clockStateText(const LabClock &clock);
// A slow-motion choice as a menu offers it: "Real time", "1/10".
std::string slowMotionText(unsigned divisor);

// The controls' own words, the same on every face; each face shows them
// through localized().
inline constexpr const char *kPauseText = N_("Pause");
inline constexpr const char *kResumeText = N_("Resume");
inline constexpr const char *kStepText = N_("Step");
inline constexpr const char *kSlowMotionText = N_("Slow motion");
inline constexpr const char *kSlowerText = N_("Slower");
inline constexpr const char *kFasterText = N_("Faster");
inline constexpr const char *kClockText = N_("Lab clock");

} // namespace lab3
