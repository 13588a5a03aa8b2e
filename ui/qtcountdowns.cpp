/*
 * Runs countdowns on Qt timers owned by this object, using two maps. One maps a countdown id to
 * its platform timer and callback; the other maps a platform timer id back to its countdown for
 * timerEvent. Each countdown repeats on its platform timer until cancelled.
 */
#include "ui/qtcountdowns.h"

#include <QTimerEvent>

#include <limits>

namespace lab3 {

QtCountdowns::QtCountdowns(ErrorReport report, QObject *parent)
    : DesktopCountdowns(parent), report_(std::move(report))
{
    sinceCreated_.start();
}

QtCountdowns::~QtCountdowns() = default; // QObject kills its own timers

int QtCountdowns::startPlatformTimer(int ms) { return startTimer(ms, Qt::PreciseTimer); }

void QtCountdowns::setPlatformStart(PlatformStart start) { platformStart_ = std::move(start); }

CountdownService::Id QtCountdowns::start(std::uint32_t ms, std::function<void()> due)
{
    int platformId = kNoPlatformTimer;
    // Qt takes a signed int: longer intervals would wrap negative.
    if (ms <= static_cast<std::uint32_t>(std::numeric_limits<int>::max())) {
        // For example, 400 ms starts a platform timer, while 3,000,000,000 exceeds 2,147,483,647
        // and so is recorded without one.
        const int interval = static_cast<int>(ms);
        platformId = platformStart_ ? platformStart_(interval) : startPlatformTimer(interval);
        // A refusal throws before an id is taken or either map changes, so a failed start leaves
        // nothing behind.
        if (platformId == kNoPlatformTimer)
            throw TimerRefused();
    }
    // Ids count up from 1.
    const Id id = nextId_++;
    countdowns_.emplace(id, Countdown{platformId, std::move(due)});
    if (platformId != kNoPlatformTimer)
        byPlatformId_.emplace(platformId, id);
    return id;
}

void QtCountdowns::cancel(Id id)
{
    const auto it = countdowns_.find(id);
    // An unknown or already cancelled id returns without effect.
    if (it == countdowns_.end())
        return;
    if (it->second.platformId != kNoPlatformTimer) {
        killTimer(it->second.platformId);
        byPlatformId_.erase(it->second.platformId);
    }
    countdowns_.erase(it);
}

std::uint64_t QtCountdowns::elapsedMicros() const
{
    // Division truncates: 1,999 ns counts as 1 microsecond.
    constexpr qint64 kNanosPerMicro = 1000;
    return static_cast<std::uint64_t>(sinceCreated_.nsecsElapsed() / kNanosPerMicro);
}

void QtCountdowns::timerEvent(QTimerEvent *event)
{
    const auto byId = byPlatformId_.find(event->timerId());
    if (byId == byPlatformId_.end())
        return; // cancelled: a disabled timer never ticks
    // Copy: the handler usually cancels its own countdown.
    const std::function<void()> due = countdowns_.at(byId->second).due;
    runGuarded(due, report_);
}

} // namespace lab3
