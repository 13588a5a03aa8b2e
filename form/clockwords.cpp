/*
 * Builds the lab clock's state text from its paused flag and divisor, localizing each message and
 * filling the divisor's words into it.
 */
#include "form/clockwords.h"

#include "form/labclock.h"

namespace lab3 {

std::string slowMotionText(unsigned divisor)
{
    // A divisor of 10 gives "1/10"; only 1 reads as real time.
    return divisor == 1 ? localizedString("Real time") : "1/" + std::to_string(divisor);
}

std::string clockStateText(const LabClock &clock)
{
    const std::string divisor = slowMotionText(clock.divisor());
    if (clock.paused())
        return clock.divisor() == 1 ? localizedString("Paused")
                                    : substituted(localized("Paused, slow motion %1"), {divisor});
    return clock.divisor() == 1 ? divisor : substituted(localized("Slow motion %1"), {divisor});
}

} // namespace lab3
