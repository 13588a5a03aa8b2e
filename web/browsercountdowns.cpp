#include "web/browsercountdowns.h"

namespace lab3 {

BrowserCountdowns::BrowserCountdowns(Timeouts &timeouts, ErrorReport report)
    : timeouts_(timeouts), report_(std::move(report)), createdMicros_(timeouts.nowMicros())
{
}

BrowserCountdowns::~BrowserCountdowns()
{
    for (const auto &[id, countdown] : countdowns_) {
        if (countdown.timeout != kNoTimeout)
            timeouts_.clear(countdown.timeout);
    }
}

Timeouts::Id BrowserCountdowns::arm(Id id, std::uint32_t ms)
{
    if (ms > Timeouts::kLongestDelayMs)
        return kNoTimeout;
    const Timeouts::Id timeout = timeouts_.set(ms, [this, id] { expire(id); });
    // A browser never refuses a timeout; the path stays for the contract's
    // sake and is exercised with a refusing stand-in.
    if (timeout == kNoTimeout)
        throw TimerRefused();
    return timeout;
}

CountdownService::Id BrowserCountdowns::start(std::uint32_t ms, std::function<void()> due)
{
    const Id id = nextId_;
    const Timeouts::Id timeout = arm(id, ms);
    ++nextId_;
    countdowns_.emplace(id, Countdown{ms, timeout, std::move(due)});
    return id;
}

void BrowserCountdowns::cancel(Id id)
{
    const auto it = countdowns_.find(id);
    if (it == countdowns_.end())
        return;
    if (it->second.timeout != kNoTimeout)
        timeouts_.clear(it->second.timeout);
    countdowns_.erase(it);
}

void BrowserCountdowns::expire(Id id)
{
    const auto it = countdowns_.find(id);
    if (it == countdowns_.end())
        return; // cancelled: a disabled timer never ticks
    it->second.timeout = kNoTimeout; // spent
    // Copy: the handler usually cancels its own countdown.
    const std::function<void()> due = it->second.due;
    runGuarded(due, report_);
    // Still running: the next expiry one interval on.
    if (const auto again = countdowns_.find(id); again != countdowns_.end() && again->second.timeout == kNoTimeout)
        runGuarded([&] { again->second.timeout = arm(id, again->second.ms); }, report_);
}

} // namespace lab3
