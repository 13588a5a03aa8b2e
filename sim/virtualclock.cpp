/*
 * Serves countdowns on a clock that moves only when advanceTo or advanceBy is called. Each
 * countdown holds its period, next due time and an ordering number. Advancing fires every
 * countdown due by the target, earliest first and, at equal times, in order of scheduling. Each
 * one is moved a period on before its handler runs through runGuarded. Each pending refusal makes
 * one start throw TimerRefused without using an id.
 */
#include "sim/virtualclock.h"

#include <cassert>
#include <stdexcept>

namespace lab3 {

VirtualClock::VirtualClock(ErrorReport report) : report_(std::move(report)) {}

CountdownService::Id VirtualClock::start(std::uint32_t ms, std::function<void()> due)
{
    if (ms == 0)
        throw std::invalid_argument("a countdown of 0 ms never ends");
    if (refusals_ > 0) {
        --refusals_;
        throw TimerRefused();
    }
    const Id id = nextId_++;
    // The ordering number makes countdowns due at the same moment fire in the order they were
    // started.
    countdowns_.emplace(id, Countdown{ms, now_ + ms, nextOrder_++, std::move(due)});
    return id;
}

void VirtualClock::cancel(Id id) { countdowns_.erase(id); }

std::optional<VirtualClock::Millis> VirtualClock::dueTime(Id id) const
{
    const auto it = countdowns_.find(id);
    if (it == countdowns_.end())
        return std::nullopt;
    return it->second.due;
}

std::optional<VirtualClock::Millis> VirtualClock::dueTime(const Timer &timer) const
{
    const auto id = timer.countdown();
    return id ? dueTime(*id) : std::nullopt;
}

std::optional<CountdownService::Id> VirtualClock::nextDue(Millis limit) const
{
    std::optional<Id> best;
    for (const auto &[id, countdown] : countdowns_) {
        if (countdown.due > limit)
            continue;
        if (!best) {
            best = id;
            continue;
        }
        const Countdown &other = countdowns_.at(*best);
        if (countdown.due < other.due || (countdown.due == other.due && countdown.order < other.order))
            best = id;
    }
    return best;
}

void VirtualClock::advanceTo(Millis t)
{
    assert(!inHandler_ && "time cannot move inside a handler");
    if (t < now_)
        throw std::invalid_argument("the virtual clock does not run backwards");
    // Look the next due countdown up afresh after every handler: a handler may
    // have cancelled or restarted any of them.
    while (const auto id = nextDue(t)) {
        Countdown &countdown = countdowns_.at(*id);
        // Example: a 100 ms countdown started at 0, with advanceTo(250), fires at 100 and 200, is
        // next due at 300, and leaves the clock at 250.
        now_ = countdown.due;
        // A message timer repeats until cancelled: the next expiry is one
        // period on, behind anything else already due at the same moment.
        countdown.due += countdown.period;
        countdown.order = nextOrder_++;
        // The handler may cancel this countdown and erase its entry, so the function is copied and
        // the entry is not touched after dispatch.
        const std::function<void()> handler = countdown.handler;
        dispatch(handler);
    }
    now_ = t;
}

void VirtualClock::advanceBy(Millis ms) { advanceTo(now_ + ms); }

void VirtualClock::dispatch(const std::function<void()> &handler)
{
    assert(!inHandler_ && "handlers never run inside one another");
    inHandler_ = true;
    // runGuarded catches what the handler throws, so the flag is cleared again after every
    // handler.
    runGuarded(handler, report_);
    inHandler_ = false;
}

} // namespace lab3
