#include "web/browsercountdowns.h"

namespace lab3 {

namespace {
constexpr std::uint64_t kMicrosPerMilli = 1000;
} // namespace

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
    countdowns_.emplace(id, Countdown{ms, timeout, std::move(due), timeouts_.nowMicros() + ms * kMicrosPerMilli});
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

std::optional<std::uint64_t> BrowserCountdowns::nextDueMicros() const
{
    std::optional<std::uint64_t> next;
    for (const auto &[id, countdown] : countdowns_) {
        if (countdown.ms > Timeouts::kLongestDelayMs)
            continue;
        const std::uint64_t due = countdown.timeout != kNoTimeout
                                      ? countdown.dueMicros
                                      : countdown.dueMicros + std::uint64_t(countdown.ms) * kMicrosPerMilli;
        if (!next || due < *next)
            next = due;
    }
    return next;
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
    // Still running: the next expiry one interval on, on its grid; a
    // deadline already missed gives way to the next one ahead, not a burst.
    if (const auto again = countdowns_.find(id); again != countdowns_.end() && again->second.timeout == kNoTimeout) {
        Countdown &countdown = again->second;
        const std::uint64_t period = std::uint64_t(countdown.ms) * kMicrosPerMilli;
        const std::uint64_t now = timeouts_.nowMicros();
        countdown.dueMicros += period;
        if (countdown.dueMicros <= now)
            countdown.dueMicros = now + period;
        const auto left = std::uint32_t((countdown.dueMicros - now + kMicrosPerMilli - 1) / kMicrosPerMilli);
        runGuarded([&] { countdown.timeout = countdown.ms > Timeouts::kLongestDelayMs ? kNoTimeout : arm(id, left); },
                   report_);
    }
}

} // namespace lab3
