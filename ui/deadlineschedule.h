#pragma once

#include <cstdint>
#include <map>
#include <optional>

namespace lab3 {

// The absolute deadlines of repeating countdowns on one monotonic clock, in
// nanoseconds. Each countdown keeps a grid: its k-th deadline is its start
// plus k periods, however late its handlers run. Plain arithmetic, so that
// the grid, the skipping of missed expiries and the ties are tested on
// numbers rather than on a real clock.
class DeadlineSchedule {
public:
    using Id = std::uint64_t;
    using Nanos = std::int64_t;

    // The first deadline is one period after `now`. Ids rise with each add,
    // so among equal deadlines the earlier countdown goes first.
    void add(Id id, Nanos period, Nanos now);
    void remove(Id id);

    std::size_t size() const { return entries_.size(); }
    std::optional<Nanos> deadline(Id id) const;

    // The earliest deadline of the countdowns not held: the one to wait for.
    std::optional<Nanos> earliest() const;

    // The countdown due first at `now`, among those not held. Its deadline
    // moves one period on, or, when that one has passed too, to the first of
    // its grid after `now`: a late countdown falls due once, not once per
    // missed period. It is held until released, so that a nested event loop
    // inside its handler does not deliver it again.
    std::optional<Id> takeDue(Nanos now);
    void release(Id id);

private:
    struct Entry {
        Nanos period;
        Nanos deadline;
        bool held = false;
    };

    std::map<Id, Entry> entries_;
};

} // namespace lab3
