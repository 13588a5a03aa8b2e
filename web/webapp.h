#pragma once

#include "sim/exchangecycle.h"
#include "sim/indicators.h"
#include "sim/speedfield.h"
#include "sim/spinarrows.h"
#include "trace/recorder.h"
#include "web/browsercountdowns.h"
#include "web/timeouts.h"

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lab3 {

// A picture shown or hidden by one handler.
struct PictureChange {
    Picture picture;
    bool visible;
    friend bool operator==(const PictureChange &, const PictureChange &) = default;
};

// What the C++ side asks of the page.
class Page {
public:
    virtual ~Page() = default;
    // The pictures whose visibility changed in one handler; called at most
    // once per handler, never with an empty list.
    virtual void repaint(const std::vector<PictureChange> &changed) = 0;
    // Writes a step's text into the speed field's box as one undoable edit.
    virtual void writeFieldText(const std::string &text) = 0;
    virtual void beep() = 0;
    // A press on an arrow: the field takes the focus, if it has not got it,
    // with its whole text selected.
    virtual void enterFieldByArrow() = 0;
    // The arrow pair's pressed look changed.
    virtual void arrowsChanged() = 0;
    // An error escaped a handler: the modal report; the page goes on.
    virtual void reportError(const std::string &message) = 0;
    // The run's trace gained events in one handler; called at most once per
    // handler, after its repaint.
    virtual void traceChanged() = 0;
};

// The window's behaviour for the browser: the exchange cycle, the speed field
// and its arrows over the browser's timeouts. Every entry point is one
// handler: errors go to the page's report, and the pictures it changed are
// repainted once when it returns. Nothing runs between events. The run is
// recorded from the first show, on the countdowns' clock, for the page's
// timing diagram and its downloads.
class WebApp final : private IndicatorObserver {
public:
    // The separator is the one of the user's regional settings.
    WebApp(Timeouts &timeouts, Page &page, char32_t decimalSeparator = kFallbackDecimalSeparator);

    void start();
    void stop();
    void fieldEdited(std::string_view text);
    SpeedField::KeyOutcome fieldKey(SpeedField::Key key, std::u32string_view typed, bool shortcut);
    void arrowPress(SpinArrows::Arrow at);
    void arrowMove(SpinArrows::Arrow at);
    void arrowRelease(SpinArrows::Arrow at);

    // The live diagram's part of the run: the last kLiveHalves half-periods
    // at the present speed (or at the first show's, while the cycle stands
    // still), so that redrawing it costs the same however long the run. It
    // runs 1/kLiveLeadDivisor of a half past the present moment: drawn only
    // to the present, the state a handler has just set would have no width.
    static constexpr std::uint64_t kLiveHalves = 20;
    static constexpr std::uint64_t kLiveLeadDivisor = 5;
    Trace liveTrace();
    // The whole run as far as the recorder's ring reaches.
    Trace trace() const { return recorder_.trace(); }

    const ExchangeCycle &cycle() const { return cycle_; }
    const SpeedField &field() const { return field_; }
    const SpinArrows &arrows() const { return arrows_; }

private:
    void pictureVisibilityChanged(Picture picture, bool visible) override;
    // Runs one input handler under the loop's guard, then repaints.
    template <typename Handler> void handle(Handler &&handler);
    void flush();

    Page &page_;
    ErrorReport report_;
    BrowserCountdowns countdowns_;
    ExchangeCycle cycle_;
    SpeedField field_;
    SpinArrows arrows_;
    TraceRecorder recorder_;
    std::uint64_t tracedEvents_ = 0; // the recorder's count at the last traceChanged()
    std::bitset<kPictureCount> changed_;
    int depth_ = 0; // a page may call back in while a handler runs
};

} // namespace lab3
