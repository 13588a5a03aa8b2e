#pragma once

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

struct _XDisplay;

namespace lab3::e2e {

// A window manager's liveness check: _NET_WM_PING sent to a client window
// comes back once the client's event loop has got to it, so its round trip
// is how long an event waits in that loop. A connection of its own, so that
// the answers (sent to the root window) do not mix with other events.
class WmPing
{
public:
    WmPing();
    ~WmPing();
    WmPing(const WmPing &) = delete;
    WmPing &operator=(const WmPing &) = delete;

    // One ping's round trip, or nothing when no answer came within `timeout`.
    std::optional<std::chrono::microseconds> roundTrip(unsigned long window, std::chrono::milliseconds timeout);

private:
    _XDisplay *display_ = nullptr;
    long stamp_ = 0;
};

// Pings one after another on a thread of its own, from construction until
// stop(), so that an event that runs long at an unknown moment (a paste
// taken in) is among the round trips. Each ping waits `spacing` after the
// answer to the one before.
class PingRun
{
public:
    PingRun(unsigned long window, std::chrono::milliseconds spacing, std::chrono::milliseconds timeout);
    ~PingRun();
    PingRun(const PingRun &) = delete;
    PingRun &operator=(const PingRun &) = delete;

    // The round trips, in the order sent; the run stopped early when a ping
    // went unanswered, which answered() then tells.
    const std::vector<std::chrono::microseconds> &stop();
    bool answered() const { return answered_; }

private:
    std::vector<std::chrono::microseconds> trips_;
    std::atomic<bool> running_{true};
    std::atomic<bool> answered_{true};
    std::thread thread_;
};

} // namespace lab3::e2e
