#pragma once

#include "sim/timer.h"

#include <functional>
#include <unordered_set>

namespace lab3 {

// The lab's own clock: the form's countdowns and the recorder run on it, in
// step with the platform's countdowns underneath. Each due countdown is
// handed to the form's delivery, which runs it as one handler (its guard,
// then the repaint of what it changed).
class LabClock final : public CountdownService {
public:
    using Delivery = std::function<void(const std::function<void()> &due)>;

    LabClock(CountdownService &platform, Delivery delivery);
    ~LabClock() override;

    Id start(std::uint32_t ms, std::function<void()> due) override;
    void cancel(Id id) override;
    std::uint64_t elapsedMicros() const override { return platform_.elapsedMicros(); }

    CountdownService &platform() { return platform_; }
    std::size_t runningCountdowns() const { return running_.size(); }

private:
    CountdownService &platform_;
    Delivery delivery_;
    // Cancelled when the clock goes: the platform would otherwise call back
    // into a form that is gone.
    std::unordered_set<Id> running_;
};

} // namespace lab3
