// Where the main window goes on screens too small for its stored place.
#include "ui/windowplacement.h"

#include <gtest/gtest.h>

#include <ostream>

namespace lab3 {
namespace {

// The stored outer frame: top-left (209, 106), 735 x 599.
const QRect kStored(209, 106, 735, 599);

// One screen case: the free area the frame must fit into, and the frame fitFrameToScreen should
// return for kStored.
struct Placement {
    const char *screen;
    QRect available;
    QRect expected;
};

// Lets gtest name each instance by its screen text instead of printing the struct's bytes.
void PrintTo(const Placement &placement, std::ostream *out) { *out << placement.screen; }

// For 800 x 600, the stored frame reaches x 944 and y 705, so it moves to 800 - 735 = 65 and 600 -
// 599 = 1 and keeps its size.
const Placement kScreens[] = {
    {"1280 x 1024, fits: kept", {0, 0, 1280, 1024}, kStored},
    {"exactly to the right and bottom edges: kept", {0, 0, 944, 705}, kStored},
    {"1366 x 768 at 125 % (1093 x 614, 30 px panel): moved up", {0, 0, 1093, 584}, {209, 0, 735, 584}},
    {"1024 x 600 with a top panel: moved up", {0, 24, 1024, 576}, {209, 24, 735, 576}},
    {"800 x 600: moved left and up", {0, 0, 800, 600}, {65, 1, 735, 599}},
    {"640 x 480: shrunk to the free area", {0, 0, 640, 480}, {0, 0, 640, 480}},
    {"second screen to the right, left of the stored place", {1280, 0, 1920, 1080}, {1280, 106, 735, 599}},
};

class FitFrame : public ::testing::TestWithParam<Placement> {};

TEST_P(FitFrame, KeepsOrMovesAndShrinksToFit)
{
    const Placement &placement = GetParam();
    const QRect fitted = fitFrameToScreen(kStored, placement.available);
    EXPECT_EQ(fitted, placement.expected);
    // Besides matching exactly, every fitted frame must lie wholly inside the free area.
    EXPECT_TRUE(placement.available.contains(fitted));
}

INSTANTIATE_TEST_SUITE_P(Screens, FitFrame, ::testing::ValuesIn(kScreens));

} // namespace
} // namespace lab3
