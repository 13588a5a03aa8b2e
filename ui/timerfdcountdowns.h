#pragma once

#include "ui/deadlineschedule.h"
#include "ui/desktopcountdowns.h"

#include <QSocketNotifier>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace lab3 {

// The window's countdowns on one Linux timerfd (CLOCK_MONOTONIC), armed on
// the earliest absolute deadline of them all and read through the event loop.
// Each countdown keeps its own grid of deadlines, so a slow handler does not
// push the next expiry back, and no wait is rounded to whole milliseconds.
// With no countdown the timerfd is disarmed and the loop sleeps on it.
class TimerFdCountdowns final : public DesktopCountdowns {
    Q_OBJECT

public:
    // Whether the kernel gives a timerfd at all.
    static bool available();
    // Null when it does not.
    static std::unique_ptr<TimerFdCountdowns> create(ErrorReport report, QObject *parent = nullptr);
    ~TimerFdCountdowns() override;

    Id start(std::uint32_t ms, std::function<void()> due) override;
    void cancel(Id id) override;
    std::uint64_t elapsedMicros() const override;
    CountdownBackend backend() const override { return CountdownBackend::timerFd; }
    std::size_t runningCountdowns() const override { return schedule_.size(); }

    // On elapsedMicros()'s clock: the countdown's next deadline, if it runs
    // (inside its handler, already the one after the expiry being handled)...
    std::optional<std::uint64_t> nextDueMicros(Id id) const;
    // ...and the deadline the kernel holds, read back from the timerfd; none
    // when it is disarmed.
    std::optional<std::uint64_t> armedMicros() const;

private:
    using Nanos = DeadlineSchedule::Nanos;

    TimerFdCountdowns(int fd, ErrorReport report, QObject *parent);

    static Nanos now();
    std::uint64_t micros(Nanos at) const;
    void expired();
    void rearm();

    int fd_;
    QSocketNotifier notifier_;
    ErrorReport report_;
    Nanos created_;
    int previousSlack_;
    Id nextId_ = 1;
    DeadlineSchedule schedule_;
    std::map<Id, std::function<void()>> handlers_;
    std::optional<Nanos> armed_; // what the timerfd was last set to
};

} // namespace lab3
