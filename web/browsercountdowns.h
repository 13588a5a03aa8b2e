#pragma once

#include "sim/timer.h"
#include "web/timeouts.h"

#include <functional>
#include <map>
#include <optional>

namespace lab3 {

// The cycle's countdowns on the browser's timeouts. Each expiry re-arms the
// next one (a message timer repeats until cancelled) and runs the handler
// under the loop's guard; the form's clock applies that handler's changes.
// Intervals beyond setTimeout's range run without a timeout: they never fall
// due, instead of being clamped to an immediate tick.
class BrowserCountdowns final : public CountdownService {
public:
    BrowserCountdowns(Timeouts &timeouts, ErrorReport report);
    ~BrowserCountdowns() override;
    BrowserCountdowns(const BrowserCountdowns &) = delete;
    BrowserCountdowns &operator=(const BrowserCountdowns &) = delete;

    Id start(std::uint32_t ms, std::function<void()> due) override;
    void cancel(Id id) override;
    std::uint64_t elapsedMicros() const override { return timeouts_.nowMicros() - createdMicros_; }

    std::size_t runningCountdowns() const { return countdowns_.size(); }
    // When the next countdown falls due on the timeouts' clock; none when
    // none will. A countdown whose handler is running now falls due next one
    // interval on, where it is armed again once the handler returns.
    std::optional<std::uint64_t> nextDueMicros() const;

private:
    // Marks a countdown that holds no timeout because it never falls due.
    static constexpr Timeouts::Id kNoTimeout = 0;

    struct Countdown {
        std::uint32_t ms;
        Timeouts::Id timeout;
        std::function<void()> due;
        // The next expiry on the countdown's own grid: a repeat is armed for
        // what is left until it, so a browser's late timeouts do not add up.
        std::uint64_t dueMicros;
    };

    Timeouts::Id arm(Id id, std::uint32_t ms);
    void expire(Id id);

    Timeouts &timeouts_;
    ErrorReport report_;
    std::uint64_t createdMicros_;
    Id nextId_ = 1;
    std::map<Id, Countdown> countdowns_;
};

} // namespace lab3
