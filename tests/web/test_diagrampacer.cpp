// The live diagram's redraws: only where they fit before the next countdown,
// otherwise right after it, and once a second where only one fits.
#include "web/diagrampacer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

using namespace lab3;

namespace {
constexpr std::uint64_t kMs = 1000;
} // namespace

TEST(DiagramPacer, RedrawsWhereTwiceItsCostAndThePaintFitBeforeTheNextCountdown)
{
    struct Row {
        std::optional<std::uint64_t> dueInMicros; // none: no countdown
        std::uint32_t waitMs;
    };
    DiagramPacer pacer;
    pacer.drawn(3 * kMs); // room: 2 * 3 + 2 = 8 ms
    ASSERT_EQ(pacer.roomMicros(), 8 * kMs);
    const Row rows[] = {
        {std::nullopt, 0},
        {400 * kMs, 0},
        {8 * kMs, 0},
        {8 * kMs - 1, 9}, // 7.999 ms: 8 whole ms, then one more
        {5 * kMs, 6},
        {1, 2},
        {0, 1}, // due now: it runs first
    };
    const std::uint64_t now = 10'000 * kMs;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.dueInMicros ? std::to_string(*row.dueInMicros) : "none");
        pacer.changed(now);
        const std::optional<std::uint64_t> due =
            row.dueInMicros ? std::optional<std::uint64_t>(now + *row.dueInMicros) : std::nullopt;
        EXPECT_EQ(pacer.waitMs(now, due), row.waitMs);
    }
}

// The usual cost is the median of the last eight redraws, a first guess
// before any: one slow redraw does not hold the diagram back.
TEST(DiagramPacer, TheUsualCostIsTheMedianOfTheRecentRedraws)
{
    DiagramPacer pacer;
    EXPECT_EQ(pacer.costMicros(), DiagramPacer::kFirstCostMicros);
    pacer.drawn(40 * kMs);
    EXPECT_EQ(pacer.costMicros(), 40 * kMs);
    pacer.drawn(2 * kMs);
    pacer.drawn(3 * kMs);
    EXPECT_EQ(pacer.costMicros(), 3 * kMs);
    pacer.drawn(50 * kMs);
    pacer.drawn(50 * kMs);
    EXPECT_EQ(pacer.costMicros(), 40 * kMs);
    for (int i = 0; i < 8; ++i)
        pacer.drawn(1 * kMs);
    EXPECT_EQ(pacer.costMicros(), 1 * kMs);
    EXPECT_EQ(pacer.roomMicros(), 2 * kMs + DiagramPacer::kPaintMicros);
}

// Halves too short for twice the cost: a second after the diagram went
// stale it is redrawn where the cost once fits, at the end of a handler.
// Halves too short for that leave it stale; a countdown already due always
// goes first.
TEST(DiagramPacer, ADiagramStaleForASecondIsRedrawnWhereItFitsOnce)
{
    DiagramPacer pacer;
    pacer.drawn(7 * kMs); // once: 9 ms; twice: 16 ms
    EXPECT_FALSE(pacer.stale());
    const std::uint64_t start = 50 * kMs;
    pacer.changed(start);
    EXPECT_TRUE(pacer.stale());
    std::uint64_t now = start;
    for (; now - start < DiagramPacer::kLongestStaleMicros; now += 10 * kMs) {
        pacer.changed(now); // the first change is when it went stale
        ASSERT_EQ(pacer.waitMs(now, now + 10 * kMs), 11u) << now;
    }
    EXPECT_EQ(pacer.waitMs(now, now + 10 * kMs), 0u);
    EXPECT_EQ(pacer.waitMs(now, now + 8 * kMs), 9u);
    EXPECT_EQ(pacer.waitMs(now, now), 1u);
    pacer.drawn(7 * kMs);
    EXPECT_FALSE(pacer.stale());
    EXPECT_EQ(pacer.waitMs(now, now + 10 * kMs), 11u);
}
