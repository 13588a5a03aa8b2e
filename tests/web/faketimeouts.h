#pragma once

#include "sim/virtualclock.h"
#include "web/timeouts.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace lab3 {

// setTimeout on the virtual clock: each timeout is a countdown whose first
// expiry cancels it, so it runs once. Records every delay asked for, and can
// refuse, which a browser never does.
class FakeTimeouts final : public Timeouts {
public:
    explicit FakeTimeouts(VirtualClock &clock) : clock_(clock) {}

    Id set(std::uint32_t ms, std::function<void()> due) override
    {
        delays.push_back(ms);
        if (refusing)
            return 0;
        const Id id = nextId_++;
        // The clock wants at least 1 ms, as setTimeout gives.
        const auto countdown = clock_.start((ms == 0 ? 1 : ms) + lateMs, [this, id] {
            const auto it = live_.find(id);
            const std::function<void()> run = it->second.due;
            clock_.cancel(it->second.countdown);
            live_.erase(it);
            run();
        });
        live_.emplace(id, Live{countdown, std::move(due)});
        return id;
    }

    std::uint64_t nowMicros() const override { return clock_.elapsedMicros(); }

    void clear(Id id) override
    {
        const auto it = live_.find(id);
        if (it == live_.end())
            return;
        clock_.cancel(it->second.countdown);
        live_.erase(it);
    }

    std::size_t pending() const { return live_.size(); }

    std::vector<std::uint32_t> delays;
    bool refusing = false;
    // How late each timeout falls due, as a busy browser's do.
    std::uint32_t lateMs = 0;

private:
    struct Live {
        CountdownService::Id countdown;
        std::function<void()> due;
    };
    VirtualClock &clock_;
    Id nextId_ = 1;
    std::map<Id, Live> live_;
};

} // namespace lab3
