// The real program under Xvfb, driven with real X input and checked by the
// pixels it puts on the screen.
#include "support/lab3process.h"
#include "schematic.h"
#include "support/wmping.h"
#include "support/xdisplay.h"

#include "schematic/colours.h"
#include "schematic/layouttable.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lab3::e2e {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using namespace std::chrono_literals;

std::string lab3Binary;

constexpr const char *kTitle = "Lab3Form";
const QSize kSchematicExtent{scrollExtent().width, scrollExtent().height};

// Positions in the client area, from the layout.
const QPoint kStartButton = startButton();
const QPoint kStopButton = stopButton();
const QPoint kSpeedFieldText = speedFieldText();
const QPoint kUpArrow = upArrow();
const QPoint kDownArrow = downArrow();

constexpr milliseconds kStartDelay{400};
constexpr milliseconds kDefaultHalf{400};
constexpr milliseconds kTypedHalf{1200};
// Measured from the moments the pixels change; covers a loaded machine and
// sanitizer builds while still telling 400 from 1200.
constexpr milliseconds kTolerance{150};

constexpr milliseconds kWindowTimeout{20s};
constexpr milliseconds kChangeTimeout{5s};
constexpr milliseconds kExitTimeout{10s};
constexpr milliseconds kClipboardTimeout{3s};
constexpr milliseconds kPoll{2};

using testsupport::kAllBlack;
using testsupport::kAfterStart;
using testsupport::kAfterDelay;
using testsupport::kGreenHalf;
using testsupport::kRedHalf;

// One row of a normal run: what turns the display into `shown`, seen at one
// indicator's watch point, and how long the row lasts.
struct RunStep {
    const char *event;
    Indicator watched;
    QRgb becomes;
    Shown shown;
    const char *phase;
    milliseconds lasts;
};

constexpr RunStep kNormalRun[] = {
    {"Start", Indicator::circle, kGreen, kAfterStart, "start delay", kStartDelay},
    {"Timer1 tick", Indicator::m, kGreen, kAfterDelay, "buses lit, before the first half", kDefaultHalf},
    {"Timer2 tick", Indicator::arow_r, kGreen, kGreenHalf, "first green half", kDefaultHalf},
    {"Timer3 tick", Indicator::circle, kRed, kRedHalf, "red half", kDefaultHalf},
    {"Timer2 tick", Indicator::circle, kGreen, kGreenHalf, "green half", kDefaultHalf},
    {"Timer3 tick", Indicator::circle, kRed, kRedHalf, "red half", kDefaultHalf},
};

long long ms(Clock::duration d)
{
    return std::chrono::duration_cast<milliseconds>(d).count();
}

std::string hex(QRgb colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "%06x", colour & 0xffffffu);
    return text;
}

class Lab3EndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        process_.emplace(lab3Binary);
        window_ = waitForWindow(*process_);
        ASSERT_NE(window_, 0u) << "no window titled " << kTitle;
        // Until the first painting the server shows the window black.
        ASSERT_TRUE(waitForColour(kNeutralSpot, kSilver, kWindowTimeout)) << "the window was never painted";
    }

    // The instrumented build pays for its first painting of each picture:
    // on a machine that pages out cold memory, a few hundred ms that are the
    // sanitizer's shadow memory and the toolkit's code coming back, not the
    // program's timing (a second run is on time). It runs the cycle once from
    // the keyboard before its times are taken, and leaves the focus on Start
    // as at first show. The plain build is timed from its first run.
    void warmUpInstrumentedBuild()
    {
#if defined(__SANITIZE_ADDRESS__)
        x_.movePointer(window_, kNeutralSpot);
        x_.tap(XK_Return); // Start
        ASSERT_TRUE(waitForColour(watchPoint(Indicator::circle), kRed, kChangeTimeout)) << "warm-up: no red half";
        x_.tap(XK_Right);
        x_.tap(XK_space); // Stop
        ASSERT_TRUE(waitForColour(watchPoint(Indicator::circle), kBlack, kChangeTimeout)) << "warm-up: no stop";
        x_.tap(XK_Left);
#endif
    }

    WindowId waitForWindow(Lab3Process &process)
    {
        WindowId window = 0;
        const auto deadline = Clock::now() + kWindowTimeout;
        while (window == 0 && process.running() && Clock::now() < deadline) {
            window = x_.findWindow(process.pid(), kTitle);
            std::this_thread::sleep_for(kPoll);
        }
        return window;
    }

    void TearDown() override
    {
        if (process_ && process_->running() && window_ != 0) {
            x_.close(window_);
            process_->waitForExit(kExitTimeout);
        }
        process_.reset();
    }

    std::optional<Clock::time_point> waitUntil(QPoint at, auto matches, milliseconds timeout)
    {
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            const auto colour = x_.pixel(window_, at);
            if (colour && matches(*colour | 0xff000000u))
                return Clock::now();
            std::this_thread::sleep_for(kPoll);
        }
        return std::nullopt;
    }

    std::optional<Clock::time_point> waitForColour(QPoint at, QRgb colour, milliseconds timeout)
    {
        return waitUntil(at, [colour](QRgb c) { return c == colour; }, timeout);
    }

    std::optional<Clock::time_point> waitForChange(QPoint at, QRgb from, milliseconds timeout)
    {
        return waitUntil(at, [from](QRgb c) { return c != from; }, timeout);
    }

    // The title the window manager shows, once the program has set it.
    std::string titleWithin(const std::string &expected, milliseconds timeout = kChangeTimeout)
    {
        const auto deadline = Clock::now() + timeout;
        std::string title = x_.netWmName(window_);
        while (title != expected && Clock::now() < deadline) {
            std::this_thread::sleep_for(kPoll);
            title = x_.netWmName(window_);
        }
        return title;
    }

    QRgb colourAt(QPoint at) { return x_.pixel(window_, at).value_or(0) | 0xff000000u; }

    // Grabs the client area at `when`, in the middle of a half, and checks
    // every indicator's sample points and visible ink against `shown`.
    void checkAt(Clock::time_point when, const Shown &shown, const std::string &phase, bool printInk = false)
    {
        std::this_thread::sleep_until(when);
        const QImage client = x_.grab(window_, QRect(QPoint(0, 0), kSchematicExtent));
        // A stalled machine shows here first: a grab far past its moment.
        const std::string what = phase + " (grabbed " + std::to_string(ms(Clock::now() - when)) + " ms late)";
        ASSERT_FALSE(client.isNull()) << what << ": the window could not be read";
        if (printInk)
            std::printf("%s, visible ink per slot:\n", phase.c_str());
        for (const SamplePoint &point : samplePoints()) {
            const QPoint at = windowPoint(point);
            const State state = shown[std::size_t(point.indicator)];
            EXPECT_EQ(hex(client.pixel(at)), hex(expectedColour(point, state)))
                << what << ": " << name(point.indicator) << " (" << name(state) << ") at window pixel ("
                << at.x() << ", " << at.y() << ")";
        }
        for (Indicator indicator : kIndicators) {
            const State state = shown[std::size_t(indicator)];
            const InkCounts expected = expectedInk(indicator, state);
            const InkCounts seen = measuredInk(client, indicator);
            EXPECT_EQ(seen, expected) << what << ": visible ink of " << name(indicator) << " ("
                                      << name(state) << ")";
            if (printInk)
                std::printf("  %-7s %-12s visible ink black %5d  green %5d  red %4d\n",
                            std::string(name(indicator)).c_str(), std::string(name(state)).c_str(), seen.black,
                            seen.green, seen.red);
        }
    }

    void expectLasts(const char *what, Clock::duration measured, milliseconds nominal)
    {
        std::printf("%-34s %5lld ms (nominal %lld)\n", what, ms(measured), (long long)nominal.count());
        EXPECT_NEAR(double(ms(measured)), double(nominal.count()), double(kTolerance.count())) << what;
    }

    // Selects the speed field's whole text and copies it, so the clipboard
    // tells what the field shows; neither key changes the text.
    std::optional<std::string> speedFieldText()
    {
        x_.clearClipboard();
        x_.click(window_, kSpeedFieldText);
        x_.tap(XK_a, XK_Control_L);
        x_.tap(XK_c, XK_Control_L);
        return x_.clipboardText(kClipboardTimeout);
    }

    // Closes the window as its close box does; the program must end with 0.
    void expectCloseExitsWithZero()
    {
        x_.close(window_);
        const auto exitCode = process_->waitForExit(kExitTimeout);
        ASSERT_TRUE(exitCode) << "still running " << kExitTimeout.count() << " ms after the close request";
        EXPECT_EQ(*exitCode, 0);
    }

    // Holds the left button on an arrow of the speed field until its
    // auto-repeat has stepped, then closes the window.
    void closeWhileHolding(QPoint arrow)
    {
        x_.press(window_, arrow);
        // Past the first repeat delay the auto-repeat timer is surely running.
        std::this_thread::sleep_for(kDefaultHalf + kDefaultHalf / 2);
        expectCloseExitsWithZero();
        x_.release();
    }

    XDisplay x_;
    std::optional<Lab3Process> process_;
    WindowId window_ = 0;
};

TEST_F(Lab3EndToEnd, FirstShowsTheBlackSchematicWithSpeed400)
{
    EXPECT_EQ(x_.netWmName(window_), kTitle);
    EXPECT_EQ(x_.wmName(window_), kTitle);
    const QSize client = x_.clientSize(window_);
    std::printf("client area %d x %d\n", client.width(), client.height());
    EXPECT_GE(client.width(), kSchematicExtent.width());
    EXPECT_GE(client.height(), kSchematicExtent.height());

    checkAt(Clock::now(), kAllBlack, "first show", true);
    EXPECT_EQ(speedFieldText(), "400");
}

TEST_F(Lab3EndToEnd, EnterAtFirstShowClicksStart)
{
    x_.movePointer(window_, kNeutralSpot);
    x_.tap(XK_Return);
    const auto lit = waitForColour(watchPoint(Indicator::circle), kGreen, kChangeTimeout);
    ASSERT_TRUE(lit) << "Enter did not start the cycle";
    checkAt(*lit + kStartDelay / 2, kAfterStart, "start delay after Enter");
    const auto buses = waitForColour(watchPoint(Indicator::m), kGreen, kChangeTimeout);
    ASSERT_TRUE(buses) << "the start delay did not end";
#if !defined(__SANITIZE_ADDRESS__)
    // The instrumented build's first painting of the buses is late by its own
    // cost (see warmUpInstrumentedBuild); its start delay is timed in the run
    // test, after the warm-up.
    expectLasts("start delay after Enter", *buses - *lit, kStartDelay);
#endif
    // A cycle started from the keyboard ends as any other does.
    expectCloseExitsWithZero();
}

TEST_F(Lab3EndToEnd, StartRunsTheCycleTypedSpeedRetimesItStopBlacksItOut)
{
    warmUpInstrumentedBuild();
    x_.click(window_, kStartButton);

    // The normal run at the stored speed, each row checked in its middle.
    std::optional<Clock::time_point> previous;
    const RunStep *previousStep = nullptr;
    bool inkPrinted = false;
    for (const RunStep &step : kNormalRun) {
        const auto began = waitForColour(watchPoint(step.watched), step.becomes, kChangeTimeout);
        ASSERT_TRUE(began) << step.event << " did not show";
        if (previous)
            expectLasts(previousStep->phase, *began - *previous, previousStep->lasts);
        const bool red = step.shown == kRedHalf && !inkPrinted;
        checkAt(*began + step.lasts / 2, step.shown, std::string(step.event) + ", " + step.phase, red);
        inkPrinted = inkPrinted || red;
        previous = began;
        previousStep = &step;
    }

    // Typing 1200 over the selected text: the last digit sets 1200 ms and
    // restarts the running half.
    x_.click(window_, kSpeedFieldText);
    x_.tap(XK_a, XK_Control_L);
    for (unsigned long digit : {XK_1, XK_2, XK_0, XK_0})
        x_.tap(digit);
    const auto typed = Clock::now();
    // The copy is handled after the digits, so the half on screen is the
    // one the last digit restarted.
    EXPECT_EQ(speedFieldText(), "1200");
    QRgb lamp = colourAt(watchPoint(Indicator::circle));
    previous = typed;
    const char *half = "first half after typing 1200";
    for (int flip = 0; flip < 3; ++flip) {
        const auto flipped = waitForChange(watchPoint(Indicator::circle), lamp, kTypedHalf + kChangeTimeout);
        ASSERT_TRUE(flipped) << "the alternation stopped after typing 1200";
        expectLasts(half, *flipped - *previous, kTypedHalf);
        half = "half at 1200";
        lamp = colourAt(watchPoint(Indicator::circle));
        checkAt(*flipped + kTypedHalf / 2, lamp == kRed ? kRedHalf : kGreenHalf, "half at 1200");
        previous = flipped;
    }

    // Stop: black at once, and no pending half comes back.
    x_.click(window_, kStopButton);
    const auto stopped = waitForColour(watchPoint(Indicator::circle), kBlack, kChangeTimeout);
    ASSERT_TRUE(stopped) << "Stop did not black out the lamp";
    checkAt(*stopped + kDefaultHalf / 2, kAllBlack, "after Stop");
    checkAt(*stopped + kTypedHalf + kDefaultHalf / 2, kAllBlack, "one half after Stop", true);
}

TEST_F(Lab3EndToEnd, ClosingDuringTheAlternationExitsWithZero)
{
    x_.click(window_, kStartButton);
    const auto red = waitForColour(watchPoint(Indicator::circle), kRed, kStartDelay + kChangeTimeout);
    ASSERT_TRUE(red) << "the alternation did not start";
    std::this_thread::sleep_until(*red + kDefaultHalf / 2);
    expectCloseExitsWithZero();
}

TEST_F(Lab3EndToEnd, ClosingWhileTheUpArrowIsHeldExitsWithZero)
{
    closeWhileHolding(kUpArrow);
}

TEST_F(Lab3EndToEnd, ClosingWhileTheDownArrowIsHeldInTheCycleExitsWithZero)
{
    x_.click(window_, kStartButton);
    ASSERT_TRUE(waitForColour(watchPoint(Indicator::circle), kRed, kStartDelay + kChangeTimeout))
        << "the alternation did not start";
    closeWhileHolding(kDownArrow);
}

// Qt's own command-line options must not reach the toolkit: each run with
// one of them shows the same caption, size and pixels as a run without.
// A clipboard owner that never answers must not stop the cycle: the halves
// go on while the paste waits, and the late paste is no paste.
TEST_F(Lab3EndToEnd, AStuckClipboardOwnerDoesNotStopTheCycle)
{
    x_.click(window_, kStartButton);
    const auto firstRed = waitForColour(watchPoint(Indicator::circle), kRed, kChangeTimeout);
    ASSERT_TRUE(firstRed) << "the cycle did not start";

    x_.click(window_, kSpeedFieldText);
    x_.clearClipboard();
    x_.tap(XK_v, XK_Control_L);
    const auto green = waitForColour(watchPoint(Indicator::circle), kGreen, kDefaultHalf + kTolerance * 2);
    ASSERT_TRUE(green) << "no green half while the paste waited";
    const auto red = waitForColour(watchPoint(Indicator::circle), kRed, kDefaultHalf + kTolerance * 2);
    ASSERT_TRUE(red) << "no red half while the paste waited";
    expectLasts("green half during a stuck paste", *red - *green, kDefaultHalf);
    x_.tap(XK_Insert, XK_Shift_L);
    EXPECT_EQ(speedFieldText(), "400");
}

// Pasted text is taken unfiltered, a leading byte order mark included (such
// a text is unreadable); a key typed while the paste is on its way follows it.
TEST_F(Lab3EndToEnd, PasteKeepsALeadingByteOrderMarkAndKeysTypedMeanwhileFollowIt)
{
    const std::string bomFive = "\xEF\xBB\xBF" "5";
    x_.click(window_, kSpeedFieldText);
    x_.tap(XK_a, XK_Control_L);
    x_.clearClipboard(); // the request waits for the helper, the owner from now on
    x_.tap(XK_v, XK_Control_L);
    x_.tap(XK_0);
    ASSERT_TRUE(x_.serveClipboard(bomFive, kClipboardTimeout)) << "the program never asked for the text";
    EXPECT_EQ(speedFieldText(), bomFive + "0");
    // The paste is an undo step of its own, as the text box's own paste is.
    x_.tap(XK_z, XK_Control_L);
    EXPECT_EQ(speedFieldText(), bomFive);
    x_.tap(XK_z, XK_Control_L);
    EXPECT_EQ(speedFieldText(), "400");
}

// Ten megabytes pasted into the field with its focus kept there: the field
// reads the whole text (leading zeros are free, so it reads 300), every event
// is handled at once, the one that takes the text in and a key typed into it
// included, the text is kept once, and replacing it gives the memory back.
TEST_F(Lab3EndToEnd, ATenMegabytePasteKeepsTheWindowResponsive)
{
    constexpr milliseconds kPastedHalf{300};
    constexpr milliseconds kShortHalf{20};
#if defined(__SANITIZE_ADDRESS__)
    // The sanitized build reads the text several times slower; it is held to
    // the tolerance the halves get.
    constexpr milliseconds kPingLimit = kTolerance;
#else
    constexpr milliseconds kPingLimit{50}; // an event handled within it
#endif
    constexpr milliseconds kPingSpacing{2}; // well below the limit: a long event is caught
    constexpr milliseconds kPingTimeout{5s};
    constexpr milliseconds kAfterKeys{600}; // the keys handled, and a caret blink
    constexpr int kShortHalves = 20;
    const std::string huge = std::string(10'000'000, '0') + "300";

    x_.click(window_, kStartButton);
    ASSERT_TRUE(waitForColour(watchPoint(Indicator::circle), kRed, kStartDelay + kChangeTimeout))
        << "the alternation did not start";
    x_.click(window_, kSpeedFieldText);
    std::this_thread::sleep_for(kDefaultHalf); // the process settles after its first halves
    const long before = process_->residentKb();

    x_.tap(XK_a, XK_Control_L);
    x_.clearClipboard();
    // Pings one after another from the moment the text is there to be read.
    std::optional<PingRun> pings;
    x_.tap(XK_v, XK_Control_L);
    ASSERT_TRUE(x_.serveClipboard(huge, 10s, [&] {
        if (!pings)
            pings.emplace(window_, kPingSpacing, kPingTimeout);
    })) << "the program never asked for the text";
    ASSERT_TRUE(pings);

    // The halves at the pasted number, while the field keeps the focus.
    QRgb lamp = colourAt(watchPoint(Indicator::circle));
    auto previous = waitForChange(watchPoint(Indicator::circle), lamp, kChangeTimeout);
    ASSERT_TRUE(previous) << "the alternation stopped after the paste";
    for (int flip = 0; flip < 4; ++flip) {
        lamp = colourAt(watchPoint(Indicator::circle));
        const auto flipped = waitForChange(watchPoint(Indicator::circle), lamp, kChangeTimeout);
        ASSERT_TRUE(flipped) << "the alternation stopped after the paste";
        expectLasts("half after a 10 MB paste", *flipped - *previous, kPastedHalf);
        previous = flipped;
    }
    const long pasted = process_->residentKb();

    // A zero typed before the text edits it where it is; it still reads 300.
    x_.tap(XK_Home);
    x_.tap(XK_0);
    std::this_thread::sleep_for(kAfterKeys);
    std::vector<long long> trips;
    for (const auto trip : pings->stop())
        trips.push_back(trip.count());
    ASSERT_TRUE(pings->answered()) << "no answer to a ping within " << kPingTimeout.count() << " ms";
    ASSERT_FALSE(trips.empty());
    std::sort(trips.begin(), trips.end());
    std::printf("ping through the 10 MB paste (%zu pings): median %.1f ms, 99th %.1f ms, max %.1f ms\n",
                trips.size(), trips[trips.size() / 2] / 1000.0, trips[trips.size() * 99 / 100] / 1000.0,
                trips.back() / 1000.0);
    EXPECT_LE(trips.back(), std::chrono::microseconds(kPingLimit).count());

    // Select All and 20 replace the whole text.
    x_.tap(XK_a, XK_Control_L);
    x_.tap(XK_2);
    x_.tap(XK_0);
    EXPECT_EQ(speedFieldText(), "20");
    lamp = colourAt(watchPoint(Indicator::circle));
    previous = waitForChange(watchPoint(Indicator::circle), lamp, kChangeTimeout);
    ASSERT_TRUE(previous) << "the alternation stopped after typing 20";
    const auto first = *previous;
    for (int flip = 0; flip < kShortHalves; ++flip) {
        lamp = colourAt(watchPoint(Indicator::circle));
        previous = waitForChange(watchPoint(Indicator::circle), lamp, kChangeTimeout);
        ASSERT_TRUE(previous) << "the alternation stopped after typing 20";
    }
    // Polling on a loaded machine can miss halves this short, so only their
    // mean is checked, and only against the 300 ms before.
    expectLasts("mean half after typing 20", (*previous - first) / kShortHalves, kShortHalf);

    const long replaced = process_->residentKb();
    std::printf("resident: before %ld kB, after the paste %ld kB, after replacing it %ld kB\n", before, pasted,
                replaced);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer holds freed memory back on purpose, to catch late uses.
    std::printf("memory not checked: built with AddressSanitizer\n");
#else
    constexpr long kMemoryMarginKb = 4 * 1024; // well below the text's 10 MB
    const long textKb = long(huge.size() / 1024);
    EXPECT_LE(pasted, before + textKb + kMemoryMarginKb) << "the text is kept more than once";
    EXPECT_LE(replaced, before + kMemoryMarginKb);
#endif
}

// The lab clock, from its shortcuts: paused in the start delay, in a green
// half and in a red half, the display stands however long the pause, the
// title says so, and after the resume the phase ends after the time it had
// left.
TEST_F(Lab3EndToEnd, APauseKeepsTheRemainingTimeOfEachPhase)
{
    constexpr milliseconds kStood{1000}; // longer than any phase: a running clock would show
    warmUpInstrumentedBuild();
    x_.movePointer(window_, kNeutralSpot);
    x_.click(window_, kStartButton);
    auto began = waitForColour(watchPoint(Indicator::circle), kGreen, kChangeTimeout);
    ASSERT_TRUE(began) << "Start did not light the lamp";

    struct Phase {
        const char *name;
        Shown during;
        milliseconds into; // when the pause comes
        milliseconds length;
        Indicator watched; // what ends the phase
        QRgb becomes;
        milliseconds untilNext; // from that end to the next phase paused
    };
    const Phase phases[] = {
        {"start delay", kAfterStart, 150ms, kStartDelay, Indicator::m, kGreen, kDefaultHalf},
        {"green half", kGreenHalf, 100ms, kDefaultHalf, Indicator::circle, kRed, 0ms},
        {"red half", kRedHalf, 250ms, kDefaultHalf, Indicator::circle, kGreen, 0ms},
    };
    for (const Phase &phase : phases) {
        std::this_thread::sleep_until(*began + phase.into);
        x_.tap(XK_p, XK_Control_L);
        const auto paused = Clock::now();
        checkAt(paused + kStood, phase.during, std::string(phase.name) + ", paused");
        EXPECT_EQ(titleWithin("Lab3Form — Paused"), "Lab3Form — Paused");
        x_.tap(XK_p, XK_Control_L);
        const auto resumed = Clock::now();
        const auto ended = waitForColour(watchPoint(phase.watched), phase.becomes, kChangeTimeout);
        ASSERT_TRUE(ended) << phase.name << " did not end after the resume";
        const auto left = std::chrono::duration_cast<milliseconds>(phase.length - (paused - *began));
        expectLasts((std::string("rest of the ") + phase.name).c_str(), *ended - resumed, left);
        EXPECT_EQ(titleWithin(kTitle), kTitle);
        began = ended;
        if (phase.untilNext != 0ms) {
            // Past the buses' phase, a whole one: the green half begins.
            began = waitForColour(watchPoint(Indicator::arow_r), kGreen, kChangeTimeout);
            ASSERT_TRUE(began) << "no green half after the start delay";
            expectLasts("buses lit, before the first half", *began - *ended, phase.untilNext);
        }
    }
}

// F10 steps: each press shows the next state of the run at once and the
// display then stands.
TEST_F(Lab3EndToEnd, EachStepShowsTheNextStateOfTheRun)
{
    warmUpInstrumentedBuild();
    // Without a window manager nothing activates the window but a click,
    // and a shortcut acts only in the active window.
    x_.click(window_, kNeutralSpot);
    // Paused before Start: Start still lights the lamp, and its start delay
    // waits for the steps.
    x_.tap(XK_p, XK_Control_L);
    ASSERT_EQ(titleWithin("Lab3Form — Paused"), "Lab3Form — Paused");
    x_.click(window_, kStartButton);
    const auto lit = waitForColour(watchPoint(Indicator::circle), kGreen, kChangeTimeout);
    ASSERT_TRUE(lit);
    checkAt(*lit + kStartDelay + kTolerance, kAfterStart, "paused after Start");
    struct Step {
        Indicator watched;
        QRgb becomes;
        Shown shown;
        const char *row;
    };
    const Step steps[] = {
        {Indicator::m, kGreen, kAfterDelay, "after the start delay"},
        {Indicator::arow_r, kGreen, kGreenHalf, "green half"},
        {Indicator::circle, kRed, kRedHalf, "red half"},
        {Indicator::circle, kGreen, kGreenHalf, "green half again"},
    };
    for (const Step &step : steps) {
        x_.tap(XK_F10);
        const auto shown = waitForColour(watchPoint(step.watched), step.becomes, kChangeTimeout);
        ASSERT_TRUE(shown) << "a step did not show the " << step.row;
        checkAt(*shown + kDefaultHalf + kTolerance, step.shown, std::string("stepped to the ") + step.row);
    }
    EXPECT_EQ(titleWithin("Lab3Form — Paused"), "Lab3Form — Paused");
}

// Ctrl+Minus three times: one tenth. A 400 ms start delay lasts 4 s, and
// halves of 100 ms last 1 s.
TEST_F(Lab3EndToEnd, SlowMotionAtOneTenthStretchesEveryPhase)
{
    constexpr milliseconds kTenfold{10};
    warmUpInstrumentedBuild();
    x_.click(window_, kSpeedFieldText);
    x_.tap(XK_a, XK_Control_L);
    for (unsigned long digit : {XK_1, XK_0, XK_0})
        x_.tap(digit);
    for (int slower = 0; slower < 3; ++slower)
        x_.tap(XK_minus, XK_Control_L);
    EXPECT_EQ(titleWithin("Lab3Form — Slow motion 1/10"), "Lab3Form — Slow motion 1/10");
    x_.click(window_, kStartButton);
    const auto started = waitForColour(watchPoint(Indicator::circle), kGreen, kChangeTimeout);
    ASSERT_TRUE(started);
    const auto buses = waitForColour(watchPoint(Indicator::m), kGreen, kStartDelay * kTenfold.count() + kChangeTimeout);
    ASSERT_TRUE(buses);
    expectLasts("start delay at 1/10", *buses - *started, kStartDelay * kTenfold.count());
    const auto green = waitForColour(watchPoint(Indicator::arow_r), kGreen, kChangeTimeout);
    ASSERT_TRUE(green);
    expectLasts("buses lit at 1/10", *green - *buses, 1000ms);
    const auto red = waitForColour(watchPoint(Indicator::circle), kRed, kChangeTimeout);
    ASSERT_TRUE(red);
    expectLasts("green half at 1/10", *red - *green, 1000ms);
}

TEST_F(Lab3EndToEnd, ToolkitOptionsAndOtherArgumentsChangeNothing)
{
    const QRect client(QPoint(0, 0), kSchematicExtent);
    const QImage plain = x_.grab(window_, client);
    const std::string title = x_.netWmName(window_);
    const QSize size = x_.clientSize(window_);
    ASSERT_FALSE(plain.isNull());
    // The plain window underneath would not be told apart from an unmapped one.
    expectCloseExitsWithZero();
    process_.reset();
    window_ = 0;

    const std::vector<std::string> rows[] = {
        {"-qwindowtitle", "Other"}, {"-title", "Other"},          {"-name", "other", "-title", "Other"},
        {"-geometry", "300x200+5+5"}, {"-qwindowgeometry", "300x200+5+5"}, {"-platform", "offscreen"},
        {"-style", "windows"},
        // Arguments nobody reads, as a launcher may pass them.
        {"--ignored", "argument"},
    };
    for (const auto &arguments : rows) {
        std::string what;
        for (const auto &argument : arguments)
            what += argument + " ";
        SCOPED_TRACE(what);
        Lab3Process other(lab3Binary, arguments);
        const WindowId window = waitForWindow(other);
        ASSERT_NE(window, 0u) << "no window titled " << kTitle;
        window_ = window;
        ASSERT_TRUE(waitForColour(kNeutralSpot, kSilver, kWindowTimeout)) << "the window was never painted";
        std::this_thread::sleep_for(kDefaultHalf); // let the first paint settle
        EXPECT_EQ(x_.netWmName(window), title);
        EXPECT_EQ(x_.wmName(window), title);
        EXPECT_EQ(x_.clientSize(window), size);
        const QImage seen = x_.grab(window, client);
        EXPECT_TRUE(seen == plain) << "the client area differs from a run without arguments";
        x_.close(window);
        EXPECT_EQ(other.waitForExit(kExitTimeout), std::optional<int>(0));
        window_ = 0;
    }
}

// Logout, Ctrl+C and a session manager end the program as the close box does.
class TerminationSignal : public Lab3EndToEnd, public ::testing::WithParamInterface<int>
{
};

TEST_P(TerminationSignal, EndsTheProgramAsClosingDoes)
{
    x_.click(window_, kStartButton);
    ASSERT_TRUE(waitForColour(watchPoint(Indicator::circle), kRed, kStartDelay + kChangeTimeout))
        << "the alternation did not start";
    kill(process_->pid(), GetParam());
    const auto exitCode = process_->waitForExit(kExitTimeout);
    ASSERT_TRUE(exitCode) << "still running " << kExitTimeout.count() << " ms after the signal";
    EXPECT_EQ(*exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Lab3EndToEnd, TerminationSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto &info) { return std::string(sigabbrev_np(info.param)); });

} // namespace
} // namespace lab3::e2e

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s [gtest options] LAB3_BINARY\n", argv[0]);
        return 2;
    }
    lab3::e2e::lab3Binary = argv[1];
    return RUN_ALL_TESTS();
}
