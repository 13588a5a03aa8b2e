// The real program on screens of other sizes and scales: the zoom option,
// whole-number rounding of fractional scales, placement on small screens and
// the window's icon. Run under xvfb-run with the screen sizes named in
// CMakeLists.txt.
#include "support/lab3process.h"
#include "schematic.h"
#include "support/xdisplay.h"

#include "schematic/colours.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

// Readable failures: found by argument-dependent lookup in Qt's namespace.
void PrintTo(const QRect &rect, std::ostream *out)
{
    *out << rect.width() << " x " << rect.height() << " at (" << rect.x() << ", " << rect.y() << ")";
}
void PrintTo(const QSize &size, std::ostream *out) { *out << size.width() << " x " << size.height(); }

namespace lab3::e2e {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::string lab3Binary;

constexpr const char *kTitle = "Lab3Form";
constexpr QPoint kNeutralSpot{5, 5}; // silver window background
constexpr auto kWindowTimeout = 20s;
constexpr auto kExitTimeout = 10s;
constexpr auto kPoll = 5ms;

// The program running until the test ends, with its window found and painted.
class Running
{
public:
    Running(const XDisplay &x, const std::vector<std::string> &arguments, bool screenScale, int scale)
        : x_(x), process_(lab3Binary, arguments, screenScale)
    {
        const auto deadline = Clock::now() + kWindowTimeout;
        while (window_ == 0 && process_.running() && Clock::now() < deadline) {
            window_ = x_.findWindow(process_.pid(), kTitle);
            std::this_thread::sleep_for(kPoll);
        }
        // Until the first painting the server shows the window black.
        while (window_ != 0 && Clock::now() < deadline
               && (x_.pixel(window_, kNeutralSpot * scale).value_or(0) | 0xff000000u) != kSilver)
            std::this_thread::sleep_for(kPoll);
    }
    ~Running()
    {
        if (window_ != 0)
            x_.close(window_);
        process_.waitForExit(kExitTimeout);
    }

    WindowId window() const { return window_; }

private:
    const XDisplay &x_;
    Lab3Process process_;
    WindowId window_ = 0;
};

// Every picture slot as shown, one image each.
std::vector<QImage> grabSlots(const XDisplay &x, WindowId window, int scale)
{
    std::vector<QImage> grabs;
    for (Indicator indicator : kIndicators) {
        const QRect slot = slotRect(indicator);
        grabs.push_back(x.grab(window, QRect(slot.topLeft() * scale, slot.size() * scale)));
    }
    return grabs;
}

// Pixels of `enlarged` that differ from `original` enlarged `scale` times
// by repeating each pixel.
int differingPixels(const QImage &original, const QImage &enlarged, int scale)
{
    if (enlarged.size() != original.size() * scale)
        return enlarged.width() * enlarged.height() + 1;
    int differing = 0;
    for (int y = 0; y < enlarged.height(); ++y)
        for (int x = 0; x < enlarged.width(); ++x)
            differing += enlarged.pixel(x, y) != original.pixel(x / scale, y / scale);
    return differing;
}

class Display : public ::testing::Test
{
protected:
    // The grabs at one window pixel per screen pixel.
    void SetUp() override
    {
        x_.setXftDpi(0);
        Running plain(x_, {}, false, 1);
        ASSERT_NE(plain.window(), 0u) << "no window titled " << kTitle;
        plainClient_ = x_.clientSize(plain.window());
        plainSlots_ = grabSlots(x_, plain.window(), 1);
    }
    void TearDown() override { x_.setXftDpi(0); }

    void expectEnlargement(const std::vector<std::string> &arguments, bool screenScale, int scale)
    {
        Running scaled(x_, arguments, screenScale, scale);
        ASSERT_NE(scaled.window(), 0u) << "no window titled " << kTitle;
        EXPECT_EQ(x_.clientSize(scaled.window()), plainClient_ * scale);
        const std::vector<QImage> grabs = grabSlots(x_, scaled.window(), scale);
        for (std::size_t i = 0; i < grabs.size(); ++i)
            EXPECT_EQ(differingPixels(plainSlots_[i], grabs[i], scale), 0)
                << "slot of " << name(kIndicators[i]) << " at " << scale << "x";
    }

    XDisplay x_;
    QSize plainClient_;
    std::vector<QImage> plainSlots_;
};

TEST_F(Display, ZoomTwoEnlargesEverySlotExactly)
{
    expectEnlargement({"--zoom", "2"}, false, 2);
}

struct Scale {
    int xftDpi;
    int devicePixels; // per window pixel, after rounding
};

void PrintTo(const Scale &scale, std::ostream *out) { *out << "Xft.dpi " << scale.xftDpi; }

// 125 %, 150 % and 175 % desktops.
const Scale kFractionalScales[] = {{120, 1}, {144, 2}, {168, 2}};

class FractionalScale : public Display, public ::testing::WithParamInterface<Scale> {};

TEST_P(FractionalScale, RoundsToWholeDevicePixels)
{
    x_.setXftDpi(GetParam().xftDpi);
    expectEnlargement({}, true, GetParam().devicePixels);
}

INSTANTIATE_TEST_SUITE_P(Desktops, FractionalScale, ::testing::ValuesIn(kFractionalScales));

TEST_F(Display, WindowCarriesTheLampIcon)
{
    Running running(x_, {}, false, 1);
    ASSERT_NE(running.window(), 0u);
    const std::vector<QSize> sizes = x_.iconSizes(running.window());
    ASSERT_FALSE(sizes.empty()) << "no _NET_WM_ICON";
    constexpr QSize kIconSize{32, 32};
    const QImage icon = x_.icon(running.window(), kIconSize);
    ASSERT_FALSE(icon.isNull()) << "no 32 x 32 icon";
    // The lamp's green in the middle, the window's silver in a corner.
    EXPECT_EQ(icon.pixel(16, 16), qRgb(0, 128, 0));
    EXPECT_EQ(icon.pixel(3, 3), qRgb(192, 192, 192));
}

TEST_F(Display, SafePaletteLightsTheLampInItsInks)
{
    Running running(x_, {"--palette", "safe"}, false, 1);
    ASSERT_NE(running.window(), 0u);
    constexpr QPoint kStartButton{576 + 20, 224 + 20};
    constexpr QPoint kLampCentre{592 + 32, 120 + 29};
    x_.click(running.window(), kStartButton);
    // Lit at once; the red half follows after the start delay and one half.
    for (const QRgb ink : {kColourSafeColours.green, kColourSafeColours.red}) {
        const auto deadline = Clock::now() + 5s;
        while (Clock::now() < deadline && (x_.pixel(running.window(), kLampCentre).value_or(0) | 0xff000000u) != ink)
            std::this_thread::sleep_for(kPoll);
        EXPECT_EQ(x_.pixel(running.window(), kLampCentre).value_or(0) | 0xff000000u, ink);
    }
}

// Where the window's client area lands, by screen size. Without a window
// manager the frame is the client area.
struct Placement {
    QSize screen;
    QRect client;
};

const Placement kPlacements[] = {
    {{1280, 1024}, {209, 106, 727, 572}}, // fits: as stored
    {{1024, 600}, {209, 1, 727, 572}},    // moved up
    {{800, 480}, {65, 0, 727, 453}},      // moved left and up, shrunk: scroll bars
};

TEST(Placement, WindowFitsTheScreen)
{
    XDisplay x;
    const QSize screen = x.screenSize();
    const Placement *placement = nullptr;
    for (const Placement &candidate : kPlacements)
        if (candidate.screen == screen)
            placement = &candidate;
    ASSERT_NE(placement, nullptr) << "no expectation for a " << screen.width() << " x " << screen.height()
                                  << " screen";
    Running running(x, {}, false, 1);
    ASSERT_NE(running.window(), 0u);
    const QRect client = x.screenRect(running.window());
    EXPECT_EQ(client, placement->client);
    EXPECT_TRUE(QRect(QPoint(0, 0), screen).contains(client));
}

} // namespace
} // namespace lab3::e2e

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s [gtest options] LAB3\n", argv[0]);
        return 2;
    }
    lab3::e2e::lab3Binary = argv[1];
    return RUN_ALL_TESTS();
}
