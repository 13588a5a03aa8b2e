#pragma once

#include "sim/exchangecycle.h"
#include "sim/indicators.h"
#include "sim/lineview.h"
#include "sim/timer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lab3 {

enum class TraceEventKind : std::uint8_t { indicator, start, stop, speed, tick };

// "indicator", "start", ...: the word the exports use for an event.
std::string_view name(TraceEventKind kind);

// One recorded moment, stamped in microseconds on the countdowns' clock.
struct TraceEvent {
    std::uint64_t micros = 0;
    TraceEventKind kind = TraceEventKind::start;
    // indicator: which one, and its state before (empty if it had none) and after.
    Indicator indicator = Indicator::m;
    std::optional<State> before;
    State after = State::black;
    // tick: 1, 2 or 3.
    int timer = 0;
    // speed: the new half-period and the field's text that gave it (a long
    // one shortened, see TraceRecorder::kLongestText).
    std::uint32_t halfPeriodMs = 0;
    std::string text;

    friend bool operator==(const TraceEvent &, const TraceEvent &) = default;
};

// What the schematic showed at one moment, and the half-period then set.
struct TraceLevels {
    std::array<std::optional<State>, kIndicators.size()> states{};
    std::uint32_t halfPeriodMs = 0;

    void apply(const TraceEvent &event);
    friend bool operator==(const TraceLevels &, const TraceLevels &) = default;
};

// A recorded run: the levels at `beginMicros`, every event kept after it, in
// order, and how many earlier ones were dropped to bound the memory.
struct Trace {
    TraceLevels initial;
    std::uint64_t beginMicros = 0;
    std::uint64_t endMicros = 0;
    std::uint64_t dropped = 0;
    std::vector<TraceEvent> events;
};

// Records a cycle's inputs, ticks and indicator changes beside the window,
// which keeps its own observer of the pictures. Keeps the most recent
// `capacity` events; older ones are folded into the starting levels.
class TraceRecorder final : private IndicatorStateObserver, private CycleObserver {
public:
    // About 19 MB of events: some seven hours of the cycle at its default
    // speed, the last minute at a 1 ms half-period.
    static constexpr std::size_t kDefaultCapacity = std::size_t{1} << 18;
    // A speed text longer than this, one the field shows through a window,
    // is kept as its first and last kTextEndBytes around an ellipsis: a
    // field of megabytes would otherwise be copied at every change.
    static constexpr std::size_t kLongestText = LineView::kLongText;
    static constexpr std::size_t kTextEndBytes = 64;

    explicit TraceRecorder(const CountdownService &clock, std::size_t capacity = kDefaultCapacity);
    ~TraceRecorder() override;
    TraceRecorder(const TraceRecorder &) = delete;
    TraceRecorder &operator=(const TraceRecorder &) = delete;

    // Starts recording from the cycle's present display and half-period.
    void attach(ExchangeCycle &cycle);
    void detach();

    // The run so far, ending now.
    Trace trace() const;
    // Only the last spanMicros of the run, for a view redrawn as it goes:
    // it copies only those events, and finds their starting levels from
    // where the previous call left them rather than from the beginning.
    Trace recent(std::uint64_t spanMicros);
    std::uint64_t dropped() const { return dropped_; }
    // Every event so far, the dropped ones included.
    std::uint64_t recorded() const { return dropped_ + events_.size(); }

private:
    void stateChanged(Indicator indicator, std::optional<State> before, State after) override;
    void startClicked() override;
    void stopClicked() override;
    void timerTicked(int timer) override;
    void speedChanged(std::uint32_t halfPeriodMs, std::string_view text) override;

    void record(TraceEvent event);

    const CountdownService &clock_;
    std::size_t capacity_;
    ExchangeCycle *cycle_ = nullptr;
    TraceLevels base_;
    std::uint64_t baseMicros_ = 0;
    std::uint64_t dropped_ = 0;
    std::deque<TraceEvent> events_;
    // recent(): the levels after the first recentIndex_ events ever recorded.
    TraceLevels recentLevels_;
    std::uint64_t recentIndex_ = 0;
};

} // namespace lab3
