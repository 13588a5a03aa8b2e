/*
 * Keeps each Timer and its CountdownService aware of each other: a timer enters its service's set
 * when built and leaves it when destroyed, and a dying service detaches the timers still in it, so
 * they no longer cancel or start anything. Every change of a setting ends in restart, which drops
 * the running countdown and starts a full one when the timer can count.
 */
#include "sim/timer.h"

#include <exception>

namespace lab3 {

void runGuarded(const std::function<void()> &handler, const ErrorReport &report)
{
    try {
        handler();
    } catch (const std::exception &error) {
        if (report)
            report(error.what());
    } catch (...) {
        if (report)
            report("Unknown error");
    }
}

CountdownService::~CountdownService()
{
    // The derived service is already gone: nothing left to cancel through.
    for (Timer *timer : timers_)
        timer->detach();
}

Timer::Timer(CountdownService &service) : service_(&service) { service_->timers_.insert(this); }

Timer::~Timer()
{
    if (!service_)
        return;
    if (countdown_)
        service_->cancel(*countdown_);
    service_->timers_.erase(this);
}

void Timer::detach()
{
    service_ = nullptr;
    countdown_.reset();
}

void Timer::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    restart();
}

void Timer::setInterval(std::uint32_t ms)
{
    if (ms == interval_)
        return;
    interval_ = ms;
    restart();
}

void Timer::setOnTimer(std::function<void()> handler)
{
    onTimer_ = std::move(handler);
    restart();
}

void Timer::restart()
{
    if (!service_)
        return;
    if (countdown_) {
        service_->cancel(*countdown_);
        countdown_.reset();
    }
    // The old countdown is forgotten before start is called, so when start throws TimerRefused the
    // timer holds no countdown and stays silent.
    if (enabled_ && interval_ != 0 && onTimer_)
        countdown_ = service_->start(interval_, [this] { tick(); }); // may throw TimerRefused
}

void Timer::tick()
{
    // Copy: the handler may reassign itself.
    const std::function<void()> handler = onTimer_;
    if (handler)
        handler();
}

} // namespace lab3
