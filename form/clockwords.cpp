#include "form/clockwords.h"

#include "form/labclock.h"

namespace lab3 {

std::string slowMotionText(unsigned divisor)
{
    return divisor == 1 ? "Real time" : "1/" + std::to_string(divisor);
}

std::string clockStateText(const LabClock &clock)
{
    const std::string slow = "slow motion " + slowMotionText(clock.divisor());
    if (clock.paused())
        return clock.divisor() == 1 ? "Paused" : "Paused, " + slow;
    return clock.divisor() == 1 ? "Real time" : "Slow motion " + slowMotionText(clock.divisor());
}

} // namespace lab3
