#include "support/wmping.h"

#include <X11/Xlib.h>

#include <memory>
#include <stdexcept>
#include <thread>

namespace lab3::e2e {

namespace {
constexpr std::chrono::microseconds kPoll{200};
} // namespace

WmPing::WmPing() : display_(XOpenDisplay(nullptr))
{
    if (!display_)
        throw std::runtime_error("cannot open the X display");
    // Qt sends its answer to the root window for structure-notify and
    // substructure-redirect listeners; redirect is the window manager's.
    XSelectInput(display_, DefaultRootWindow(display_), StructureNotifyMask);
    XSync(display_, False);
}

WmPing::~WmPing()
{
    XCloseDisplay(display_);
}

std::optional<std::chrono::microseconds> WmPing::roundTrip(unsigned long window, std::chrono::milliseconds timeout)
{
    using Clock = std::chrono::steady_clock;
    const Atom protocols = XInternAtom(display_, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display_, "_NET_WM_PING", False);
    const long stamp = ++stamp_; // the client echoes it; it tells this ping's answer from an older one's

    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(ping);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = long(window);
    const auto sent = Clock::now();
    XSendEvent(display_, window, False, NoEventMask, &event);
    XFlush(display_);

    const auto deadline = sent + timeout;
    while (Clock::now() < deadline) {
        XEvent answer{};
        if (!XCheckTypedEvent(display_, ClientMessage, &answer)) {
            std::this_thread::sleep_for(kPoll);
            continue;
        }
        if (answer.xclient.message_type == protocols && answer.xclient.data.l[0] == long(ping)
            && answer.xclient.data.l[1] == stamp)
            return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - sent);
    }
    return std::nullopt;
}

PingRun::PingRun(unsigned long window, std::chrono::milliseconds spacing, std::chrono::milliseconds timeout)
{
    // The connection is opened here, so that a display that cannot be opened
    // fails the caller and not the thread.
    auto pinger = std::make_shared<WmPing>();
    thread_ = std::thread([this, pinger, window, spacing, timeout] {
        while (running_) {
            const auto trip = pinger->roundTrip(window, timeout);
            if (!trip) {
                answered_ = false;
                return;
            }
            trips_.push_back(*trip);
            std::this_thread::sleep_for(spacing);
        }
    });
}

PingRun::~PingRun()
{
    stop();
}

const std::vector<std::chrono::microseconds> &PingRun::stop()
{
    running_ = false;
    if (thread_.joinable())
        thread_.join();
    return trips_;
}

} // namespace lab3::e2e
