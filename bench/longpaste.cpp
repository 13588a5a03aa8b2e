// The real program with a long text pasted into its speed field: how long
// an event waits in its loop (_NET_WM_PING round trips, one after another)
// from the paste on while the field keeps the focus, and its resident memory before the paste, with the text and
// after the text is replaced.
//   bench_longpaste LAB3_BINARY [SECONDS] [MEGABYTES]
#include "support/lab3process.h"
#include "support/wmping.h"
#include "support/xdisplay.h"

#include "schematic/layouttable.h"

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace lab3;
using namespace lab3::e2e;
using namespace std::chrono_literals;

namespace {

constexpr const char *kTitle = "Lab3Form";
constexpr int kDefaultSeconds = 10;
constexpr int kDefaultMegabytes = 10;
constexpr auto kPingSpacing = 2ms; // well below an event worth noticing
constexpr auto kPingTimeout = 30s;
constexpr auto kSettle = 1500ms;

QPoint centreOf(Component component)
{
    const Rect rect = windowRect(record(component));
    return {rect.left + rect.width / 2, rect.top + rect.height / 2};
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s LAB3_BINARY [SECONDS] [MEGABYTES]\n", argv[0]);
        return 2;
    }
    const int seconds = argc > 2 ? std::atoi(argv[2]) : kDefaultSeconds;
    const int megabytes = argc > 3 ? std::atoi(argv[3]) : kDefaultMegabytes;

    XDisplay x;
    Lab3Process lab3(argv[1]);
    WindowId window = 0;
    for (int i = 0; i < 2000 && window == 0; ++i) {
        window = x.findWindow(lab3.pid(), kTitle);
        std::this_thread::sleep_for(10ms);
    }
    if (window == 0) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    std::this_thread::sleep_for(kSettle);
    const Rect field = windowRect(record(Component::SpinEdit1));
    x.click(window, centreOf(Component::Button1)); // the cycle runs throughout
    x.click(window, QPoint(field.left + 15, field.top + field.height / 2));
    std::this_thread::sleep_for(kSettle);
    const long before = lab3.residentKb();

    const std::string text = std::string(std::size_t(megabytes) * 1'000'000, '0') + "300";
    x.tap(XK_a, XK_Control_L);
    x.clearClipboard();

    // Pings one after another from the moment the text is there to be read,
    // so that the one event that takes it in is among them.
    std::optional<PingRun> pinging;
    x.tap(XK_v, XK_Control_L);
    const bool served = x.serveClipboard(text, 60s, [&] {
        if (!pinging)
            pinging.emplace(window, kPingSpacing, kPingTimeout);
    });
    if (!served || !pinging) {
        std::fprintf(stderr, "the program never asked for the text\n");
        return 1;
    }
    // A zero typed before the text edits it where it is; it still reads 300.
    x.tap(XK_Home);
    x.tap(XK_0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (pinging->answered() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(kPingSpacing);
    std::vector<double> pings;
    for (const auto trip : pinging->stop())
        pings.push_back(double(trip.count()) / 1000.0);
    if (!pinging->answered() || pings.empty()) {
        std::fprintf(stderr, "no answer to a ping\n");
        return 1;
    }
    const long pasted = lab3.residentKb();

    x.tap(XK_a, XK_Control_L);
    x.tap(XK_2);
    x.tap(XK_0);
    // Once the keys are handled, a ping comes back.
    WmPing().roundTrip(window, kPingTimeout);
    std::this_thread::sleep_for(kSettle);
    const long replaced = lab3.residentKb();

    std::sort(pings.begin(), pings.end());
    std::printf("longpaste.megabytes %d\n", megabytes);
    std::printf("longpaste.pings %zu\n", pings.size());
    std::printf("longpaste.ping.median_ms %.1f\n", pings[pings.size() / 2]);
    std::printf("longpaste.ping.p99_ms %.1f\n", pings[pings.size() * 99 / 100]);
    std::printf("longpaste.ping.max_ms %.1f\n", pings.back());
    std::printf("longpaste.rss.before_kb %ld\n", before);
    std::printf("longpaste.rss.pasted_kb %ld\n", pasted);
    std::printf("longpaste.rss.replaced_kb %ld\n", replaced);
    x.close(window);
    lab3.waitForExit(10s);
    return 0;
}
