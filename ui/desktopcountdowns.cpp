/*
 * Names the countdown backends, picks timerfd when the kernel offers it, and builds countdowns on
 * the requested backend.
 */
#include "ui/desktopcountdowns.h"

#include "ui/qtcountdowns.h"
#include "ui/timerfdcountdowns.h"

namespace lab3 {

std::string_view countdownBackendName(CountdownBackend backend)
{
    switch (backend) {
    case CountdownBackend::timerFd:
        return "timerfd";
    case CountdownBackend::qtPrecise:
        break;
    }
    return "Qt precise timers";
}

CountdownBackend availableCountdownBackend()
{
    return TimerFdCountdowns::available() ? CountdownBackend::timerFd : CountdownBackend::qtPrecise;
}

std::unique_ptr<DesktopCountdowns> makeDesktopCountdowns(CountdownBackend backend, const ErrorReport &report)
{
    if (backend == CountdownBackend::timerFd) {
        // A null from create, when a timerfd cannot be had, falls through to Qt's precise timers;
        // backend() on the result tells the caller which one it got.
        if (std::unique_ptr<DesktopCountdowns> countdowns = TimerFdCountdowns::create(report))
            return countdowns;
    }
    return std::make_unique<QtCountdowns>(report);
}

} // namespace lab3
