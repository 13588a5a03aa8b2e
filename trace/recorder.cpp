/*
 * Records an exchange cycle's events into a deque of at most `capacity_` entries, each stamped
 * from the countdown clock. When full, the oldest event is folded into `base_`, so the starting
 * levels plus the kept events still replay to the present display. attach snapshots the display
 * and half-period and joins both of the cycle's observer lists; detach, also run by the
 * destructor, leaves them. recent() hands out a time window, keeping the levels at its start in a
 * cache that is moved forward rather than rebuilt.
 */
#include "trace/recorder.h"

#include <algorithm>
#include <stdexcept>

namespace lab3 {

namespace {

// A UTF-8 continuation byte has its top two bits 10: masked with 0xC0 it equals 0x80.
constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuation = 0x80;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool continuation(char byte) { return (static_cast<unsigned char>(byte) & kContinuationMask) == kContinuation; }

// Both ends fall between characters.
std::string recordedText(std::string_view text)
{
    // Texts up to kLongestText bytes are kept whole.
    if (text.size() <= TraceRecorder::kLongestText)
        return std::string(text);
    // The head cut steps back past continuation bytes, so it falls before a character's lead byte
    // and keeps at most kTextEndBytes.
    std::size_t head = TraceRecorder::kTextEndBytes;
    while (head > 0 && continuation(text[head]))
        --head;
    // The tail cut steps forward past continuation bytes, so it starts on a lead byte.
    std::size_t tail = text.size() - TraceRecorder::kTextEndBytes;
    while (tail < text.size() && continuation(text[tail]))
        ++tail;
    std::string kept;
    kept.reserve(head + kEllipsis.size() + text.size() - tail);
    kept.append(text.substr(0, head)).append(kEllipsis).append(text.substr(tail));
    return kept;
}

} // namespace

std::string_view name(TraceEventKind kind)
{
    // Indexed by the enumerator's value: the order must match TraceEventKind's.
    constexpr std::string_view names[] = {"indicator", "start", "stop", "speed", "tick"};
    return names[static_cast<std::size_t>(kind)];
}

void TraceLevels::apply(const TraceEvent &event)
{
    // Only indicator and speed events change levels; start, stop and tick leave them as they are.
    if (event.kind == TraceEventKind::indicator)
        states[static_cast<std::size_t>(event.indicator)] = event.after;
    else if (event.kind == TraceEventKind::speed)
        halfPeriodMs = event.halfPeriodMs;
}

TraceRecorder::TraceRecorder(const CountdownService &clock, std::size_t capacity)
    : clock_(clock), capacity_(capacity)
{
    // record folds the front event when the size equals the capacity; with zero room it would fold
    // from an empty deque.
    if (capacity_ == 0)
        throw std::invalid_argument("a trace needs room for at least one event");
}

TraceRecorder::~TraceRecorder() { detach(); }

void TraceRecorder::attach(ExchangeCycle &cycle)
{
    // A recorder follows one cycle at a time.
    detach();
    cycle_ = &cycle;
    // The trace begins from this moment: its levels, time, drop count, events and recent() cache
    // all restart.
    for (Indicator indicator : kIndicators)
        base_.states[static_cast<std::size_t>(indicator)] = cycle.indicators().state(indicator);
    base_.halfPeriodMs = cycle.timer2().interval();
    baseMicros_ = clock_.elapsedMicros();
    dropped_ = 0;
    events_.clear();
    recentLevels_ = base_;
    recentIndex_ = 0;
    cycle.stateListeners().add(this);
    cycle.listeners().add(this);
}

void TraceRecorder::detach()
{
    // Calling this before attach or a second time does nothing.
    if (!cycle_)
        return;
    // Only this recorder leaves: other listeners stay as they are.
    cycle_->stateListeners().remove(this);
    cycle_->listeners().remove(this);
    cycle_ = nullptr;
}

Trace TraceRecorder::trace() const
{
    // Copies every kept event, ending at the clock's present time.
    return Trace{base_, baseMicros_, clock_.elapsedMicros(), dropped_, {events_.begin(), events_.end()}};
}

Trace TraceRecorder::recent(std::uint64_t spanMicros)
{
    const std::uint64_t now = clock_.elapsedMicros();
    // The window start is clamped at zero to avoid unsigned wrap, and then at the oldest kept
    // level: now 500000, span 800000 gives 0, then baseMicros_.
    const std::uint64_t from = std::max(now > spanMicros ? now - spanMicros : 0, baseMicros_);
    // Binary search: this relies on the events being kept in time order.
    const auto first = std::lower_bound(events_.begin(), events_.end(), from,
                                        [](const TraceEvent &event, std::uint64_t micros) { return event.micros < micros; });
    // Counts every event ever recorded before the window, the dropped ones included.
    const std::uint64_t firstIndex = dropped_ + static_cast<std::uint64_t>(first - events_.begin());
    // Events dropped since, or a window that grew back: start over from the ring's levels.
    if (recentIndex_ < dropped_ || recentIndex_ > firstIndex) {
        recentLevels_ = base_;
        recentIndex_ = dropped_;
    }
    // Only the events between the previous window start and this one are applied: moving from 100
    // to 130 applies 30.
    for (; recentIndex_ < firstIndex; ++recentIndex_)
        recentLevels_.apply(events_[static_cast<std::size_t>(recentIndex_ - dropped_)]);
    return Trace{recentLevels_, from, now, dropped_, {first, events_.end()}};
}

void TraceRecorder::record(TraceEvent event)
{
    // The clock's time replaces whatever stamp the event came with.
    event.micros = clock_.elapsedMicros();
    if (events_.size() == capacity_) {
        // The oldest event moves into the starting levels, so the kept ones
        // still replay to the right display.
        base_.apply(events_.front());
        // The starting time moves to the folded event's time, so `base_` and `baseMicros_` stay
        // matched.
        baseMicros_ = events_.front().micros;
        events_.pop_front();
        ++dropped_;
    }
    events_.push_back(std::move(event));
}

void TraceRecorder::stateChanged(Indicator indicator, std::optional<State> before, State after)
{
    TraceEvent event;
    event.kind = TraceEventKind::indicator;
    event.indicator = indicator;
    event.before = before;
    event.after = after;
    record(std::move(event));
}

void TraceRecorder::startClicked()
{
    TraceEvent event;
    event.kind = TraceEventKind::start;
    record(std::move(event));
}

void TraceRecorder::stopClicked()
{
    TraceEvent event;
    event.kind = TraceEventKind::stop;
    record(std::move(event));
}

void TraceRecorder::timerTicked(int timer)
{
    TraceEvent event;
    event.kind = TraceEventKind::tick;
    event.timer = timer;
    record(std::move(event));
}

void TraceRecorder::speedChanged(std::uint32_t halfPeriodMs, std::string_view text)
{
    TraceEvent event;
    event.kind = TraceEventKind::speed;
    event.halfPeriodMs = halfPeriodMs;
    // Long texts are shortened around the ellipsis before being stored.
    event.text = recordedText(text);
    record(std::move(event));
}

} // namespace lab3
