#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace lab3 {

// When the page redraws its live timing diagram. The redraw (the core
// writes the SVG, the page parses and lays it out) runs on the page's one
// thread, so a countdown falling due meanwhile would wait for it: the
// diagram is redrawn only where twice its usual cost fits before the next
// countdown, and otherwise right after that countdown's handler. Halves too
// short for that: once the diagram has been stale for kLongestStaleMicros,
// once its usual cost fits. Halves too short even for that leave it as it
// is until the run pauses or stops.
class DiagramPacer {
public:
    static constexpr std::uint64_t kLongestStaleMicros = 1000 * 1000;
    // Room kept beyond the cost: the browser paints the new diagram in the
    // frame after the redraw.
    static constexpr std::uint64_t kPaintMicros = 2000;
    // The cost assumed before the first redraw is measured.
    static constexpr std::uint64_t kFirstCostMicros = 5000;

    // The recording changed at `now`: the diagram is stale from then.
    void changed(std::uint64_t nowMicros);
    bool stale() const { return staleSince_.has_value(); }

    // 0: redraw now; otherwise the ms to wait before asking again, which
    // ends just after the next countdown. `nextDue` is when it falls due,
    // none when no countdown will. A countdown already due always goes
    // first.
    std::uint32_t waitMs(std::uint64_t nowMicros, std::optional<std::uint64_t> nextDueMicros) const;

    // A redraw took `micros`; the diagram is current.
    void drawn(std::uint64_t micros);

    // A redraw's usual cost: the median of the last few, so that one taken
    // long by a collection or by the machine's load does not stop the
    // diagram for the next few.
    std::uint64_t costMicros() const;
    // The room a redraw needs: twice its usual cost, and the paint after it.
    std::uint64_t roomMicros() const { return 2 * costMicros() + kPaintMicros; }

private:
    static constexpr std::size_t kCostsKept = 8;
    std::array<std::uint64_t, kCostsKept> costs_{};
    std::size_t measured_ = 0;
    std::optional<std::uint64_t> staleSince_;
};

} // namespace lab3
