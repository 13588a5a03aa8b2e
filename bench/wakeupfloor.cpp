// The floor under the window's half-periods: how late the kernel wakes a
// thread waiting on a timerfd armed on an absolute deadline, first in a bare
// poll() loop, then through a QSocketNotifier in Qt's event loop, as the
// window's countdowns are read. Slack lowered to 1 ns, as the window does.
//   bench_wakeupfloor [RESULTS_FILE]
#include "stats.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <poll.h>
#include <sys/prctl.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kNanosPerSecond = 1'000'000'000;
constexpr std::int64_t kPeriodNs = 20'000'000;
constexpr int kWakeUps = 500; // as many as the window's halves at H = 20
constexpr double kNanosPerMicro = 1000;

std::int64_t now()
{
    timespec at{};
    clock_gettime(CLOCK_MONOTONIC, &at);
    return std::int64_t(at.tv_sec) * kNanosPerSecond + at.tv_nsec;
}

void arm(int fd, std::int64_t deadline)
{
    itimerspec setting{};
    setting.it_value.tv_sec = time_t(deadline / kNanosPerSecond);
    setting.it_value.tv_nsec = long(deadline % kNanosPerSecond);
    timerfd_settime(fd, TFD_TIMER_ABSTIME, &setting, nullptr);
}

void clear(int fd)
{
    std::uint64_t expiries = 0;
    [[maybe_unused]] const ssize_t got = read(fd, &expiries, sizeof expiries);
}

// Lateness in microseconds of each wake-up.
std::vector<double> barePoll(int fd)
{
    std::vector<double> late;
    std::int64_t deadline = now() + kPeriodNs;
    for (int i = 0; i < kWakeUps; ++i, deadline += kPeriodNs) {
        arm(fd, deadline);
        pollfd waiting{fd, POLLIN, 0};
        poll(&waiting, 1, -1);
        late.push_back(double(now() - deadline) / kNanosPerMicro);
        clear(fd);
    }
    return late;
}

std::vector<double> qtNotifier(QCoreApplication &application, int fd)
{
    std::vector<double> late;
    QSocketNotifier notifier(fd, QSocketNotifier::Read);
    std::int64_t deadline = now() + kPeriodNs;
    QObject::connect(&notifier, &QSocketNotifier::activated, &application, [&] {
        late.push_back(double(now() - deadline) / kNanosPerMicro);
        clear(fd);
        deadline += kPeriodNs;
        if (int(late.size()) == kWakeUps)
            application.quit();
        else
            arm(fd, deadline);
    });
    arm(fd, deadline);
    application.exec();
    return late;
}

void print(std::ofstream &results, const char *key, const char *what, const std::vector<double> &late)
{
    const double best = *std::min_element(late.begin(), late.end());
    const double worst = *std::max_element(late.begin(), late.end());
    std::printf("  %-36s median %7.1f us, best %6.1f, worst %9.1f (%zu wake-ups, 20 ms apart)\n", what,
                lab3bench::median(late), best, worst, late.size());
    if (results.is_open())
        results << "wakeup." << key << ".median_us " << lab3bench::median(late) << "\nwakeup." << key
                << ".best_us " << best << "\nwakeup." << key << ".worst_us " << worst << '\n';
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    std::ofstream results;
    if (argc > 1)
        results.open(argv[1]);
    prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0) {
        std::printf("Wake-up on a timerfd: no timerfd here\n");
        return 0;
    }
    std::printf("Wake-up on a timerfd after its absolute deadline\n");
    print(results, "poll", "bare poll()", barePoll(fd));
    print(results, "qt", "QSocketNotifier in Qt's event loop", qtNotifier(application, fd));
    close(fd);
    return 0;
}
