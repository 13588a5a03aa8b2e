#pragma once

#include "sim/timer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace lab3 {

// A controllable clock and a tiny event loop for running the cycle in tests.
// Time moves only when told to. Due countdowns are delivered one at a time, in
// order of due time (those due together in the order they were started), each
// at its own moment and never inside another handler. A countdown cancelled
// by a handler is dropped even if it had already fallen due.
class VirtualClock final : public CountdownService {
public:
    using Millis = std::uint64_t;

    explicit VirtualClock(ErrorReport report = {});

    Millis now() const { return now_; }

    // Delivers every tick due up to now + ms, then leaves the time there.
    void advanceBy(Millis ms);
    void advanceTo(Millis t);

    // Runs an input event (a click, a value change) now, under the loop's guard.
    void dispatch(const std::function<void()> &handler);

    // The next n countdowns asked for are refused.
    void refuseNext(int n = 1) { refusals_ += n; }

    void setErrorReport(ErrorReport report) { report_ = std::move(report); }

    // When the countdown falls due next, if it is running.
    std::optional<Millis> dueTime(Id id) const;
    std::optional<Millis> dueTime(const Timer &timer) const;
    std::size_t runningCountdowns() const { return countdowns_.size(); }

    Id start(std::uint32_t ms, std::function<void()> due) override;
    void cancel(Id id) override;
    std::uint64_t elapsedMicros() const override { return now_ * kMicrosPerMilli; }

private:
    static constexpr std::uint64_t kMicrosPerMilli = 1000;

    struct Countdown {
        Millis period;
        Millis due;
        std::uint64_t order; // start order, breaks ties between equal due times
        std::function<void()> handler;
    };

    std::optional<Id> nextDue(Millis limit) const;

    ErrorReport report_;
    Millis now_ = 0;
    Id nextId_ = 1;
    std::uint64_t nextOrder_ = 0;
    int refusals_ = 0;
    bool inHandler_ = false;
    std::map<Id, Countdown> countdowns_;
};

} // namespace lab3
