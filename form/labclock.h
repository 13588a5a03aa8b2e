#pragma once

#include "sim/timer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace lab3 {

// The lab's own clock: the form's countdowns and the recorder run on it, in
// step with the platform's countdowns underneath. Each due countdown is
// handed to the form's delivery, which runs it as one handler (its guard,
// then the repaint of what it changed).
//
// Until a user first pauses it or slows it down, the clock is the platform's
// own: every countdown is a platform countdown and lab time is the
// platform's time, so the default run is the platform's to the microsecond.
// From then on the clock keeps the countdowns itself, each with a deadline
// in lab time, and asks the platform for one countdown at a time, for the
// earliest deadline. Lab time then stands still while paused and runs at
// 1/divisor of real time when slowed. While a countdown is delivered, lab
// time is its deadline, so a slowed or stepped run shows the ideal times.
class LabClock final : public CountdownService {
public:
    using Delivery = std::function<void(const std::function<void()> &due)>;

    // The slow-motion divisors offered to the user; 1 is real time.
    static constexpr std::array<unsigned, 5> kDivisors{1, 2, 5, 10, 20};

    LabClock(CountdownService &platform, Delivery delivery);
    ~LabClock() override;

    Id start(std::uint32_t ms, std::function<void()> due) override;
    void cancel(Id id) override;
    // Lab time: never goes back.
    std::uint64_t elapsedMicros() const override;

    CountdownService &platform() { return platform_; }
    std::size_t runningCountdowns() const { return countdowns_.size(); }

    bool paused() const { return paused_; }
    unsigned divisor() const { return divisor_; }
    // Running at the platform's pace: neither paused nor slowed.
    bool realTime() const { return !paused_ && divisor_ == 1; }

    // Each returns whether anything changed. A countdown keeps its remaining
    // lab time through all of them, and starts made meanwhile wait too.
    bool pause();
    bool resume();
    // One of kDivisors; any other value is refused.
    bool setDivisor(unsigned divisor);
    // Pauses, then delivers the countdown due next, whichever it is, with lab
    // time moved to its deadline. False when no countdown runs.
    bool step();

private:
    struct Countdown {
        std::uint64_t periodMicros;
        std::uint64_t dueMicros; // lab time
        std::function<void()> handler;
        // Kept only while the clock is still the platform's.
        std::optional<Id> platformId;
    };
    using Countdowns = std::map<Id, Countdown>; // ids in start order break ties

    // Lab time as the platform's time gives it, and as a countdown started
    // now counts from (a delivered deadline, while it is delivered).
    std::uint64_t runningTime() const;
    std::uint64_t labNow() const;
    void takeOver();
    void platformTick(Id id);
    void arm();
    void disarm();
    void platformDue();
    Countdowns::iterator earliest();
    void deliver(Countdowns::iterator it);

    CountdownService &platform_;
    Delivery delivery_;
    Countdowns countdowns_;
    Id nextId_ = 1;
    bool ownPace_ = false; // the clock keeps its countdowns itself
    bool paused_ = false;
    unsigned divisor_ = 1;
    // Lab time = labAnchor_ + (platform time - realAnchor_) / divisor_, or
    // labAnchor_ itself while paused.
    std::uint64_t labAnchor_ = 0;
    std::uint64_t realAnchor_ = 0;
    std::optional<std::uint64_t> delivering_; // the deadline being delivered
    std::optional<Id> armed_;                 // the one platform countdown
    std::uint64_t armedFor_ = 0;              // the deadline it was asked for
    mutable std::uint64_t lastTime_ = 0;
};

} // namespace lab3
