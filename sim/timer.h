#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>

namespace lab3 {

class Timer;

// What the platform says when it has no timer left for a countdown.
inline constexpr const char *kTimerRefusedText = "Not enough timers available";

class TimerRefused : public std::runtime_error {
public:
    TimerRefused() : std::runtime_error(kTimerRefusedText) {}
};

// Reports an error that escaped a handler; the event loop goes on afterwards.
using ErrorReport = std::function<void(const std::string &message)>;

// Runs one handler the way the event loop does: an escaping error goes to the
// report instead of unwinding through the loop.
void runGuarded(const std::function<void()> &handler, const ErrorReport &report);

// The platform's message timers. A countdown repeats every `ms` until it is
// cancelled; each expiry calls `due` from the event loop, never inside another
// handler, and never after cancel(). An interval of 2^31 ms or more is
// accepted but never falls due in any practical run.
//
// The service knows the timers made on it and detaches them when it dies, so a
// timer may outlive its service in any destruction order (Qt deletes child
// widgets after their parent's members): it just never counts again.
class CountdownService {
public:
    using Id = std::uint64_t;

    CountdownService() = default;
    CountdownService(const CountdownService &) = delete;
    CountdownService &operator=(const CountdownService &) = delete;
    virtual ~CountdownService();

    // Throws TimerRefused when no timer can be had. ms is never 0.
    virtual Id start(std::uint32_t ms, std::function<void()> due) = 0;
    virtual void cancel(Id id) = 0;
    // Microseconds since the service was created, on the clock its
    // countdowns run on; a trace stamps its events with it.
    virtual std::uint64_t elapsedMicros() const = 0;

    std::size_t attachedTimers() const { return timers_.size(); }

private:
    friend class Timer;
    std::unordered_set<Timer *> timers_;
};

// A timer under the contract the exchange cycle relies on:
//  - it counts down exactly while enabled, with a non-zero interval and a handler;
//  - setting the flag or the interval to the value it already has does nothing;
//  - any other change, and every assignment of the handler, cancels the running
//    countdown and starts a full one from now if the timer can count;
//  - when no countdown can be had the change still sticks and TimerRefused
//    escapes to the caller; the timer then stays silent until changed again;
//  - once its service is gone it keeps its settings but never counts.
class Timer {
public:
    static constexpr std::uint32_t kDefaultIntervalMs = 1000;

    explicit Timer(CountdownService &service);
    ~Timer();
    Timer(const Timer &) = delete;
    Timer &operator=(const Timer &) = delete;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    std::uint32_t interval() const { return interval_; }
    void setInterval(std::uint32_t ms);

    void setOnTimer(std::function<void()> handler);

    // Whether a countdown is running, and which one (for the clock's look-ups).
    bool counting() const { return countdown_.has_value(); }
    std::optional<CountdownService::Id> countdown() const { return countdown_; }

private:
    friend class CountdownService;

    void restart();
    void tick();
    void detach();

    CountdownService *service_;
    bool enabled_ = false;
    std::uint32_t interval_ = kDefaultIntervalMs;
    std::function<void()> onTimer_;
    std::optional<CountdownService::Id> countdown_;
};

} // namespace lab3
