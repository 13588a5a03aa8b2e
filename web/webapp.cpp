/*
 * Connects the exchange cycle, speed field, arrows and trace recorder to the page. Each entry
 * point passes its work to handle, which counts nesting and flushes only when the outermost
 * handler returns; the countdowns flush after each of theirs too. Visibility notices only mark
 * bits in changed_. flush turns those bits into one repaint list, then signals the trace when the
 * recorder's count has moved.
 */
#include "web/webapp.h"

namespace lab3 {

// Each initializer uses members declared before it, such as report_ and countdowns_, so the
// header's member order must stay.
WebApp::WebApp(Timeouts &timeouts, Page &page, char32_t decimalSeparator)
    : page_(page), report_([this](const std::string &message) { page_.reportError(message); }),
      countdowns_(timeouts, report_), cycle_(countdowns_), field_(report_, decimalSeparator),
      arrows_(countdowns_, report_), recorder_(countdowns_)
{
    countdowns_.setAfterEach([this] { flush(); });
    field_.setOnChange([this] { cycle_.SpinEdit1Change(field_.value()); });
    field_.setOnBeep([this] { page_.beep(); });
    field_.setWriteText([this](const std::string &text) { page_.writeFieldText(text); });
    arrows_.setOnStep([this](SpinArrows::Arrow arrow) {
        field_.step(arrow == SpinArrows::Arrow::up ? StepDirection::Up : StepDirection::Down);
    });
    arrows_.setOnPress([this] { page_.enterFieldByArrow(); });
    arrows_.setOnLookChanged([this] { page_.arrowsChanged(); });
    cycle_.pictureListeners().add(this);
    // Every picture counts as changed until the first paint.
    changed_.set();
    // Run through handle, so its changes and the all-set bits give the first full repaint.
    handle([this] { cycle_.FormCreate(); });
    recorder_.attach(cycle_);
}

Trace WebApp::liveTrace()
{
    const std::uint32_t half = cycle_.timer2().interval();
    const std::uint64_t halfMs = half != 0 ? half : ExchangeCycle::kInitialHalfPeriodMs;
    // With a 500 ms interval, this is the last 20 × 500 × 1000 = 10,000,000 µs, and the next line
    // pushes its end 100,000 µs past now.
    Trace live = recorder_.recent(kLiveHalves * halfMs * 1000);
    live.endMicros += halfMs * 1000 / kLiveLeadDivisor;
    return live;
}

void WebApp::pictureVisibilityChanged(Picture picture, bool)
{
    // Only the bit is kept: flush reads visibility afresh, so a picture toggled twice in one
    // handler reports its final state.
    changed_.set(static_cast<std::size_t>(picture));
}

template <typename Handler> void WebApp::handle(Handler &&handler)
{
    ++depth_;
    runGuarded(handler, report_);
    // Writing a step's text makes the page report the edit back from inside
    // the step: only the outermost handler repaints.
    if (--depth_ == 0)
        flush();
}

void WebApp::flush()
{
    if (changed_.any()) {
        std::vector<PictureChange> changed;
        for (std::size_t i = 0; i < kPictureCount; ++i) {
            const auto picture = static_cast<Picture>(i);
            if (changed_.test(i))
                changed.push_back({picture, cycle_.indicators().isVisible(picture)});
        }
        // Cleared before repaint, so marks set by a handler the page runs during repaint are not
        // lost.
        changed_.reset();
        page_.repaint(changed);
    }
    if (recorder_.recorded() != tracedEvents_) {
        tracedEvents_ = recorder_.recorded();
        page_.traceChanged();
    }
}

void WebApp::start() { handle([this] { cycle_.Button1Click(); }); }

void WebApp::stop() { handle([this] { cycle_.Button2Click(); }); }

void WebApp::fieldEdited(std::string_view text) { handle([&] { field_.textEdited(text); }); }

SpeedField::KeyOutcome WebApp::fieldKey(SpeedField::Key key, std::u32string_view typed, bool shortcut)
{
    auto outcome = SpeedField::KeyOutcome::passOn;
    // If keyPress throws, the error is reported and the key passes on.
    handle([&] { outcome = field_.keyPress(key, typed, shortcut); });
    return outcome;
}

void WebApp::arrowPress(SpinArrows::Arrow at) { handle([&] { arrows_.press(at); }); }

void WebApp::arrowMove(SpinArrows::Arrow at) { handle([&] { arrows_.move(at); }); }

void WebApp::arrowRelease(SpinArrows::Arrow at) { handle([&] { arrows_.release(at); }); }

} // namespace lab3
