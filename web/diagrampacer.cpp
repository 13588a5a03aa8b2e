#include "web/diagrampacer.h"

#include <algorithm>
#include <utility>

namespace lab3 {

namespace {
constexpr std::uint64_t kMicrosPerMilli = 1000;
} // namespace

void DiagramPacer::changed(std::uint64_t nowMicros)
{
    if (!staleSince_)
        staleSince_ = nowMicros;
}

std::uint64_t DiagramPacer::costMicros() const
{
    if (measured_ == 0)
        return kFirstCostMicros;
    // Eight at most: an insertion sort is the least code.
    std::array<std::uint64_t, kCostsKept> sorted = costs_;
    const std::size_t count = std::min(measured_, kCostsKept);
    for (std::size_t i = 1; i < count; ++i)
        for (std::size_t j = i; j > 0 && sorted[j - 1] > sorted[j]; --j)
            std::swap(sorted[j - 1], sorted[j]);
    return sorted[count / 2];
}

std::uint32_t DiagramPacer::waitMs(std::uint64_t nowMicros, std::optional<std::uint64_t> nextDueMicros) const
{
    if (!nextDueMicros)
        return 0;
    // A countdown already due runs first.
    if (*nextDueMicros <= nowMicros)
        return 1;
    const std::uint64_t room = *nextDueMicros - nowMicros;
    if (room >= roomMicros())
        return 0;
    if (staleSince_ && nowMicros - *staleSince_ >= kLongestStaleMicros && room >= costMicros() + kPaintMicros)
        return 0;
    // Whole ms up to the moment, and one more: the countdown's handler runs
    // first.
    return std::uint32_t((*nextDueMicros - nowMicros + kMicrosPerMilli - 1) / kMicrosPerMilli + 1);
}

void DiagramPacer::drawn(std::uint64_t micros)
{
    costs_[measured_ % kCostsKept] = micros;
    ++measured_;
    staleSince_.reset();
}

} // namespace lab3
