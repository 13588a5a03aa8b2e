#pragma once

#include "sim/timer.h"

#include <QObject>

#include <memory>
#include <string_view>

namespace lab3 {

// The platform timers that run the desktop window's countdowns.
enum class CountdownBackend {
    timerFd,   // one Linux timerfd on absolute deadlines, to the kernel's precision
    qtPrecise, // Qt's precise timers: waits rounded up to whole milliseconds
};

// As `lab3 --version` and the bench name it.
std::string_view countdownBackendName(CountdownBackend backend);

// The timerfd where the kernel gives one, else Qt's precise timers.
CountdownBackend availableCountdownBackend();

// The countdowns of the desktop window, whichever timers run them. Both
// deliver from the thread's event loop, so a modal box's nested loop goes on
// delivering, but never a countdown inside its own handler.
class DesktopCountdowns : public QObject, public CountdownService {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual CountdownBackend backend() const = 0;
    virtual std::size_t runningCountdowns() const = 0;
};

// Countdowns on `backend`, or on Qt's precise timers when it cannot be had.
std::unique_ptr<DesktopCountdowns> makeDesktopCountdowns(CountdownBackend backend, const ErrorReport &report);

} // namespace lab3
