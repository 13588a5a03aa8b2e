#include "form/labclock.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace lab3 {

namespace {

constexpr std::uint64_t kMicrosPerMilli = 1000;

std::uint64_t micros(std::uint32_t ms) { return std::uint64_t(ms) * kMicrosPerMilli; }

} // namespace

LabClock::LabClock(CountdownService &platform, Delivery delivery)
    : platform_(platform), delivery_(std::move(delivery))
{
}

LabClock::~LabClock()
{
    // The platform would otherwise call back into a form that is gone.
    for (const auto &entry : countdowns_)
        if (entry.second.platformId)
            platform_.cancel(*entry.second.platformId);
    disarm();
}

std::uint64_t LabClock::runningTime() const
{
    if (!ownPace_)
        return platform_.elapsedMicros();
    if (paused_)
        return labAnchor_;
    return labAnchor_ + (platform_.elapsedMicros() - realAnchor_) / divisor_;
}

std::uint64_t LabClock::labNow() const { return delivering_ ? *delivering_ : runningTime(); }

std::uint64_t LabClock::elapsedMicros() const
{
    lastTime_ = std::max(lastTime_, labNow());
    return lastTime_;
}

CountdownService::Id LabClock::start(std::uint32_t ms, std::function<void()> due)
{
    const Id id = nextId_++;
    Countdown countdown{micros(ms), 0, std::move(due), std::nullopt};
    if (!ownPace_) {
        // Due one period from the moment it was asked for, however long the
        // platform takes to arm it.
        countdown.dueMicros = platform_.elapsedMicros() + countdown.periodMicros;
        countdown.platformId = platform_.start(ms, [this, id] { platformTick(id); }); // may throw
        countdowns_.emplace(id, std::move(countdown));
        return id;
    }
    // Counted from the deadline being delivered, so a slowed run keeps the
    // ideal rhythm; from the present when that is already past, so a late
    // delivery brings no burst of catching up.
    const std::uint64_t now = runningTime();
    countdown.dueMicros = labNow() + countdown.periodMicros;
    if (countdown.dueMicros <= now)
        countdown.dueMicros = now + countdown.periodMicros;
    countdowns_.emplace(id, std::move(countdown));
    try {
        arm();
    } catch (...) {
        countdowns_.erase(id);
        throw;
    }
    return id;
}

void LabClock::cancel(Id id)
{
    const auto it = countdowns_.find(id);
    if (it == countdowns_.end())
        return;
    if (it->second.platformId)
        platform_.cancel(*it->second.platformId);
    countdowns_.erase(it);
    if (ownPace_) {
        try {
            arm();
        } catch (const TimerRefused &) {
            // Left unarmed: the next start or resume asks again.
        }
    }
}

void LabClock::platformTick(Id id)
{
    const auto it = countdowns_.find(id);
    if (it == countdowns_.end())
        return;
    // The platform's repeating countdown keeps its grid, skipping what it missed.
    Countdown &countdown = it->second;
    const std::uint64_t now = platform_.elapsedMicros();
    countdown.dueMicros += countdown.periodMicros;
    if (countdown.dueMicros <= now)
        countdown.dueMicros = now + countdown.periodMicros;
    // Copied: the handler may cancel its own countdown.
    const std::function<void()> handler = countdown.handler;
    delivery_(handler);
}

void LabClock::takeOver()
{
    if (ownPace_)
        return;
    for (auto &entry : countdowns_) {
        if (entry.second.platformId)
            platform_.cancel(*entry.second.platformId);
        entry.second.platformId.reset();
    }
    labAnchor_ = realAnchor_ = platform_.elapsedMicros();
    ownPace_ = true;
}

LabClock::Countdowns::iterator LabClock::earliest()
{
    return std::min_element(countdowns_.begin(), countdowns_.end(), [](const auto &a, const auto &b) {
        return a.second.dueMicros < b.second.dueMicros; // equal: the one started first
    });
}

void LabClock::arm()
{
    if (!ownPace_ || paused_ || countdowns_.empty()) {
        disarm();
        return;
    }
    const std::uint64_t due = earliest()->second.dueMicros;
    if (armed_ && armedFor_ == due)
        return;
    const std::uint64_t now = runningTime();
    const std::uint64_t realMicros = due > now ? (due - now) * divisor_ : 0;
    const std::uint64_t ms =
        std::clamp<std::uint64_t>((realMicros + kMicrosPerMilli - 1) / kMicrosPerMilli, 1,
                                  std::numeric_limits<std::uint32_t>::max());
    // The old one goes only once the new one is had.
    const Id armed = platform_.start(std::uint32_t(ms), [this] { platformDue(); });
    if (armed_)
        platform_.cancel(*armed_);
    armed_ = armed;
    armedFor_ = due;
}

void LabClock::disarm()
{
    if (armed_)
        platform_.cancel(*armed_);
    armed_.reset();
}

void LabClock::platformDue()
{
    disarm();
    if (countdowns_.empty())
        return;
    const auto it = earliest();
    if (it->second.dueMicros <= runningTime()) {
        deliver(it);
        return;
    }
    // Woken early (a wait longer than the platform counts): ask again.
    try {
        arm();
    } catch (const TimerRefused &) {
    }
}

void LabClock::deliver(Countdowns::iterator it)
{
    Countdown &countdown = it->second;
    const std::uint64_t due = countdown.dueMicros;
    const std::uint64_t now = runningTime();
    countdown.dueMicros = due + countdown.periodMicros;
    if (countdown.dueMicros <= now)
        countdown.dueMicros = now + countdown.periodMicros;
    const std::function<void()> handler = countdown.handler;
    // Armed before the handler runs: a modal report inside it lets the
    // countdowns go on.
    try {
        arm();
    } catch (const TimerRefused &) {
    }
    const std::optional<std::uint64_t> outer = std::exchange(delivering_, due);
    delivery_(handler);
    delivering_ = outer;
}

bool LabClock::pause()
{
    if (paused_)
        return false;
    takeOver();
    labAnchor_ = runningTime();
    paused_ = true;
    disarm();
    return true;
}

bool LabClock::resume()
{
    if (!paused_)
        return false;
    paused_ = false;
    realAnchor_ = platform_.elapsedMicros();
    try {
        arm();
    } catch (const TimerRefused &) {
    }
    return true;
}

bool LabClock::setDivisor(unsigned divisor)
{
    if (divisor == divisor_ || std::find(kDivisors.begin(), kDivisors.end(), divisor) == kDivisors.end())
        return false;
    takeOver();
    if (!paused_) {
        labAnchor_ = runningTime();
        realAnchor_ = platform_.elapsedMicros();
    }
    divisor_ = divisor;
    disarm(); // the same deadline is further away now
    try {
        arm();
    } catch (const TimerRefused &) {
    }
    return true;
}

bool LabClock::step()
{
    if (countdowns_.empty())
        return false;
    pause();
    const auto it = earliest();
    labAnchor_ = std::max(labAnchor_, it->second.dueMicros);
    deliver(it);
    return true;
}

} // namespace lab3
