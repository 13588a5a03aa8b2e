// Measures programs from outside, as the X server sees them (run inside Xvfb
// with no window manager):
//   bench_xprobe startup RUNS PROGRAM... [--results FILE]
//       launches each program RUNS times, alternating, and reports the time
//       from launch to its first painted frame and its peak resident memory
//   bench_xprobe flips WINDOW X Y MS
//       counts the colour changes of one pixel over MS milliseconds
//   bench_xprobe close WINDOW
//       asks the window to close, as its close box does
//
// The first painted frame is the first moment the whole window shows (within
// kFrameTolerance) what it shows once settled; each program's settled content
// is taken from one unmeasured launch first. The same rule serves every
// program.
#include "stats.h"
#include "support/x11window.h"

#include <X11/Xlib.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

using lab3bench::median;

constexpr double kFrameTolerance = 0.005;  // share of pixels allowed to differ (a focus frame, a caret)
constexpr int kPollMs = 1;
constexpr double kMapTimeoutMs = 30000;
constexpr double kSettledAfterMs = 1500;   // the content is taken as settled this long after mapping
constexpr int kSettleSamples = 3;          // ... and when it has not changed over these many samples
constexpr double kSettleSampleMs = 200;
constexpr double kLingerMs = 500;          // kept open after its first frame, so later start-up work counts
constexpr double kExitTimeoutMs = 10000;
constexpr double kReapPollMs = 5;
constexpr double kKiBPerMiB = 1024;

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

void sleepMs(double ms)
{
    const timespec ts{time_t(ms / 1e3), long((ms - double(time_t(ms / 1e3)) * 1e3) * 1e6)};
    nanosleep(&ts, nullptr);
}

int ignoreXErrors(Display *, XErrorEvent *) { return 0; }

using Pixels = std::vector<std::uint32_t>;

// The window's content as 0xRRGGBB per pixel; empty when it cannot be read.
Pixels capture(Display *display, Window window, unsigned width, unsigned height)
{
    return lab3::x11::readBack(display, window, 0, 0, width, height);
}

bool matches(const Pixels &shown, const Pixels &settled)
{
    if (shown.size() != settled.size() || shown.empty())
        return false;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < shown.size(); ++i)
        differing += shown[i] != settled[i];
    return double(differing) <= kFrameTolerance * double(shown.size());
}

struct Launch {
    double mappedMs = -1;
    double firstFrameMs = -1;
    long peakRssKiB = -1;
    int exitStatus = -1;
    int polls = 0;
    double pollSpanMs = 0;
    Pixels settled; // filled by the reference launch only
};

class Launcher {
public:
    explicit Launcher(Display *display) : display_(display)
    {
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, True);
    }

    // One launch; with no settled content given, it waits for the content to
    // settle and returns it instead of timing the first frame.
    Launch run(const std::string &program, const Pixels *settled)
    {
        Launch launch;
        XSync(display_, True); // drop notifications of earlier runs
        char *argv[] = {const_cast<char *>(program.c_str()), nullptr};
        const double start = nowMs();
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
            std::fprintf(stderr, "bench_xprobe: cannot start %s\n", program.c_str());
            return launch;
        }
        const Window window = waitForMap(start);
        if (window != None) {
            launch.mappedMs = nowMs() - start;
            XWindowAttributes attributes{};
            XGetWindowAttributes(display_, window, &attributes);
            const auto width = unsigned(attributes.width), height = unsigned(attributes.height);
            if (settled) {
                const double pollStart = nowMs();
                while (nowMs() - start < kMapTimeoutMs) {
                    ++launch.polls;
                    if (matches(capture(display_, window, width, height), *settled)) {
                        launch.firstFrameMs = nowMs() - start;
                        break;
                    }
                    sleepMs(kPollMs);
                }
                launch.pollSpanMs = nowMs() - pollStart;
                sleepMs(kLingerMs);
            } else {
                launch.settled = waitForSettled(window, width, height);
            }
            lab3::x11::requestClose(display_, window);
        }
        reap(pid, launch);
        return launch;
    }

private:
    Window waitForMap(double start)
    {
        while (nowMs() - start < kMapTimeoutMs) {
            while (XPending(display_)) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == MapNotify && !event.xmap.override_redirect)
                    return event.xmap.window;
            }
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            poll(&connection, 1, kPollMs);
        }
        return None;
    }

    Pixels waitForSettled(Window window, unsigned width, unsigned height)
    {
        sleepMs(kSettledAfterMs);
        Pixels last = capture(display_, window, width, height);
        for (int same = 1; same < kSettleSamples;) {
            sleepMs(kSettleSampleMs);
            Pixels next = capture(display_, window, width, height);
            same = next == last ? same + 1 : 1;
            last = std::move(next);
        }
        return last;
    }

    static void reap(pid_t pid, Launch &launch)
    {
        const double start = nowMs();
        for (;;) {
            int status = 0;
            rusage usage{};
            const pid_t done = wait4(pid, &status, WNOHANG, &usage);
            if (done == pid) {
                launch.peakRssKiB = usage.ru_maxrss;
                launch.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return;
            }
            if (nowMs() - start > kExitTimeoutMs) {
                kill(pid, SIGKILL); // did not close: counted as a failed launch
                wait4(pid, &status, 0, &usage);
                return;
            }
            sleepMs(kReapPollMs);
        }
    }

    Display *display_;
};

struct Summary {
    std::string program;
    Pixels settled;
    std::vector<double> mappedMs;
    std::vector<double> frameMs;
    std::vector<double> rssMiB;
    int failures = 0;
    int polls = 0;
    double pollSpanMs = 0;
};

std::string baseName(const std::string &path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

int startup(Display *display, int runs, const std::vector<std::string> &programs, const char *resultsPath)
{
    Launcher launcher(display);
    std::vector<Summary> summaries;
    for (const std::string &program : programs) {
        Summary summary;
        summary.program = program;
        summary.settled = launcher.run(program, nullptr).settled; // also warms the caches
        if (summary.settled.empty()) {
            std::fprintf(stderr, "bench_xprobe: %s showed no window\n", program.c_str());
            return 1;
        }
        summaries.push_back(std::move(summary));
    }
    for (int round = 0; round < runs; ++round) {
        // Alternate the order so neither program always goes first.
        for (std::size_t k = 0; k < summaries.size(); ++k) {
            Summary &summary = summaries[round % 2 ? summaries.size() - 1 - k : k];
            const Launch launch = launcher.run(summary.program, &summary.settled);
            summary.polls += launch.polls;
            summary.pollSpanMs += launch.pollSpanMs;
            if (launch.firstFrameMs < 0 || launch.peakRssKiB < 0 || launch.exitStatus != 0) {
                ++summary.failures;
                continue;
            }
            summary.mappedMs.push_back(launch.mappedMs);
            summary.frameMs.push_back(launch.firstFrameMs);
            summary.rssMiB.push_back(double(launch.peakRssKiB) / kKiBPerMiB);
        }
    }

    std::ofstream results;
    if (resultsPath)
        results.open(resultsPath);
    std::printf("Start-up to first painted frame and peak resident memory, median of %d launches\n", runs);
    const Summary &yardstick = summaries.back();
    for (const Summary &s : summaries) {
        const auto [minFrame, maxFrame] = std::minmax_element(s.frameMs.begin(), s.frameMs.end());
        std::printf("  %-14s first frame %6.1f ms (min %6.1f, max %6.1f; window mapped at %5.1f)  peak RSS %5.1f MiB"
                    "  %zu good, %d failed, one poll every %.1f ms\n",
                    baseName(s.program).c_str(), median(s.frameMs), s.frameMs.empty() ? 0 : *minFrame,
                    s.frameMs.empty() ? 0 : *maxFrame, median(s.mappedMs), median(s.rssMiB), s.frameMs.size(),
                    s.failures, s.polls ? s.pollSpanMs / s.polls : 0);
        if (results.is_open())
            results << "startup." << baseName(s.program) << ".frame_ms " << median(s.frameMs) << '\n'
                    << "startup." << baseName(s.program) << ".mapped_ms " << median(s.mappedMs) << '\n'
                    << "startup." << baseName(s.program) << ".rss_mib " << median(s.rssMiB) << '\n'
                    << "startup." << baseName(s.program) << ".failures " << s.failures << '\n';
    }
    for (const Summary &s : summaries) {
        if (&s == &yardstick)
            continue;
        std::printf("  %s / %s: first frame %.2fx, peak RSS %.2fx\n", baseName(s.program).c_str(),
                    baseName(yardstick.program).c_str(), median(s.frameMs) / median(yardstick.frameMs),
                    median(s.rssMiB) / median(yardstick.rssMiB));
    }
    bool failed = false;
    for (const Summary &s : summaries)
        failed = failed || s.frameMs.empty();
    return failed ? 1 : 0;
}

int flips(Display *display, Window window, int x, int y, double spanMs)
{
    std::uint32_t last = 0;
    bool first = true;
    int changes = 0;
    const double start = nowMs();
    while (nowMs() - start < spanMs) {
        const Pixels one = lab3::x11::readBack(display, window, x, y, 1, 1);
        if (!one.empty()) {
            const std::uint32_t pixel = one.front();
            changes += !first && pixel != last;
            first = false;
            last = pixel;
        }
        sleepMs(kPollMs);
    }
    std::printf("%d\n", changes);
    return 0;
}

int usage()
{
    std::fprintf(stderr, "usage: bench_xprobe startup RUNS PROGRAM... [--results FILE]\n"
                         "       bench_xprobe flips WINDOW X Y MS\n"
                         "       bench_xprobe close WINDOW\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3)
        return usage();
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench_xprobe: no display\n");
        return 1;
    }
    XSetErrorHandler(ignoreXErrors);
    const std::string command = argv[1];
    int status = 2;
    if (command == "startup" && argc >= 4) {
        std::vector<std::string> programs;
        const char *resultsPath = nullptr;
        for (int i = 3; i < argc; ++i) {
            if (std::strcmp(argv[i], "--results") == 0 && i + 1 < argc)
                resultsPath = argv[++i];
            else
                programs.emplace_back(argv[i]);
        }
        status = startup(display, std::atoi(argv[2]), programs, resultsPath);
    } else if (command == "flips" && argc == 6) {
        status = flips(display, std::strtoul(argv[2], nullptr, 0), std::atoi(argv[3]), std::atoi(argv[4]),
                       std::atof(argv[5]));
    } else if (command == "close" && argc == 3) {
        lab3::x11::requestClose(display, std::strtoul(argv[2], nullptr, 0));
        status = 0;
    } else {
        status = usage();
    }
    XCloseDisplay(display);
    return status;
}
