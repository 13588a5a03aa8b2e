#pragma once

#include <chrono>
#include <optional>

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

} // namespace lab3::e2e
