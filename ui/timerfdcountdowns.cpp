#include "ui/timerfdcountdowns.h"

#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <ctime>

namespace lab3 {
namespace {

constexpr DeadlineSchedule::Nanos kNanosPerSecond = 1'000'000'000;
constexpr DeadlineSchedule::Nanos kNanosPerMilli = 1'000'000;
constexpr DeadlineSchedule::Nanos kNanosPerMicro = 1'000;
constexpr int kTimerFdFlags = TFD_NONBLOCK | TFD_CLOEXEC;
// The thread's poll and sleep timeouts may otherwise end up to 50 us late,
// so that the kernel can merge wake-ups.
constexpr unsigned long kTimerSlackNs = 1;

timespec toTimespec(DeadlineSchedule::Nanos ns)
{
    timespec at{};
    at.tv_sec = static_cast<time_t>(ns / kNanosPerSecond);
    at.tv_nsec = static_cast<long>(ns % kNanosPerSecond);
    return at;
}

DeadlineSchedule::Nanos toNanos(const timespec &at)
{
    return DeadlineSchedule::Nanos(at.tv_sec) * kNanosPerSecond + at.tv_nsec;
}

} // namespace

bool TimerFdCountdowns::available()
{
    const int fd = timerfd_create(CLOCK_MONOTONIC, kTimerFdFlags);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

std::unique_ptr<TimerFdCountdowns> TimerFdCountdowns::create(ErrorReport report, QObject *parent)
{
    const int fd = timerfd_create(CLOCK_MONOTONIC, kTimerFdFlags);
    if (fd < 0)
        return nullptr;
    return std::unique_ptr<TimerFdCountdowns>(new TimerFdCountdowns(fd, std::move(report), parent));
}

TimerFdCountdowns::TimerFdCountdowns(int fd, ErrorReport report, QObject *parent)
    : DesktopCountdowns(parent),
      fd_(fd),
      notifier_(fd, QSocketNotifier::Read),
      report_(std::move(report)),
      created_(now()),
      previousSlack_(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0))
{
    prctl(PR_SET_TIMERSLACK, kTimerSlackNs, 0, 0, 0);
    connect(&notifier_, &QSocketNotifier::activated, this, &TimerFdCountdowns::expired);
}

TimerFdCountdowns::~TimerFdCountdowns()
{
    notifier_.setEnabled(false);
    ::close(fd_);
    if (previousSlack_ > 0)
        prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(previousSlack_), 0, 0, 0);
}

TimerFdCountdowns::Nanos TimerFdCountdowns::now()
{
    timespec at{};
    clock_gettime(CLOCK_MONOTONIC, &at);
    return toNanos(at);
}

std::uint64_t TimerFdCountdowns::micros(Nanos at) const
{
    return static_cast<std::uint64_t>((at - created_) / kNanosPerMicro);
}

CountdownService::Id TimerFdCountdowns::start(std::uint32_t ms, std::function<void()> due)
{
    // 64-bit nanoseconds hold 2^32 ms two thousand times over: the true
    // deadline is armed, never a wrapped one.
    const Id id = nextId_++;
    handlers_.emplace(id, std::move(due));
    schedule_.add(id, Nanos(ms) * kNanosPerMilli, now());
    rearm();
    return id;
}

void TimerFdCountdowns::cancel(Id id)
{
    if (handlers_.erase(id) == 0)
        return;
    schedule_.remove(id);
    rearm();
}

std::uint64_t TimerFdCountdowns::elapsedMicros() const { return micros(now()); }

std::optional<std::uint64_t> TimerFdCountdowns::nextDueMicros(Id id) const
{
    const std::optional<Nanos> deadline = schedule_.deadline(id);
    if (!deadline)
        return std::nullopt;
    return micros(*deadline);
}

std::optional<std::uint64_t> TimerFdCountdowns::armedMicros() const
{
    itimerspec setting{};
    if (timerfd_gettime(fd_, &setting) != 0)
        return std::nullopt;
    const Nanos left = toNanos(setting.it_value);
    if (left == 0)
        return std::nullopt;
    return micros(now() + left);
}

void TimerFdCountdowns::expired()
{
    // Clears the expiry; nothing to read when a re-arm came first. The
    // schedule, not the count, says what is due.
    std::uint64_t expiries = 0;
    [[maybe_unused]] const ssize_t got = ::read(fd_, &expiries, sizeof expiries);

    // One moment for the whole round: each due countdown is delivered once,
    // one after another, and a countdown started by a handler waits its
    // full period.
    const Nanos at = now();
    while (const std::optional<Id> id = schedule_.takeDue(at)) {
        // Armed for the others first: a modal box in this handler runs a
        // nested loop that goes on delivering them.
        rearm();
        // Copy: the handler usually cancels its own countdown.
        const std::function<void()> due = handlers_.at(*id);
        runGuarded(due, report_);
        schedule_.release(*id);
    }
    rearm();
}

void TimerFdCountdowns::rearm()
{
    const std::optional<Nanos> next = schedule_.earliest();
    if (next == armed_)
        return;
    // A zero value disarms.
    itimerspec setting{};
    if (next)
        setting.it_value = toTimespec(*next);
    timerfd_settime(fd_, next ? TFD_TIMER_ABSTIME : 0, &setting, nullptr);
    armed_ = next;
}

} // namespace lab3
