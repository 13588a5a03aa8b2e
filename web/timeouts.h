#pragma once

#include <cstdint>
#include <functional>

namespace lab3 {

// The browser's one-shot timeouts (setTimeout / clearTimeout), behind an
// interface so that the countdowns built on them run without a browser.
class Timeouts {
public:
    using Id = std::uint64_t;
    // The largest delay setTimeout keeps; longer ones it clamps to 1 ms.
    static constexpr std::uint32_t kLongestDelayMs = 0x7FFFFFFF;

    virtual ~Timeouts() = default;
    // Calls `due` once after ms (at most kLongestDelayMs); 0 when refused.
    virtual Id set(std::uint32_t ms, std::function<void()> due) = 0;
    virtual void clear(Id id) = 0;
    // The clock the timeouts run on, in microseconds from an arbitrary start.
    virtual std::uint64_t nowMicros() const = 0;
};

} // namespace lab3
