#pragma once

#include "sim/timer.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace lab3 {

// The speed field's up/down arrow pair as a state machine, free of any
// widget: the platform reports which arrow the pointer is on at each left
// press, move and release, and draws the pressed look from pressed() and
// sunken(). A left press hands the focus to the field; the release over the
// same arrow makes one step; holding the button repeats steps 400 ms after the
// press and then every 100 ms, but only while the pointer is on that arrow.
class SpinArrows {
public:
    enum class Arrow { none, up, down };

    static constexpr std::uint32_t kRepeatDelayMs = 400;
    static constexpr std::uint32_t kRepeatRateMs = 100;

    SpinArrows(CountdownService &timers, ErrorReport report);

    // Called on a left press before anything else.
    void setOnPress(std::function<void()> onPress) { onPress_ = std::move(onPress); }
    // Makes one step; may throw. A throw from a repeated step ends the repeat.
    void setOnStep(std::function<void(Arrow)> onStep) { onStep_ = std::move(onStep); }
    // The pressed look changed: the platform repaints the pair.
    void setOnLookChanged(std::function<void()> onLookChanged) { onLookChanged_ = std::move(onLookChanged); }

    // Left button only; `at` is the arrow under the pointer. The second press
    // of a double click is a press like any other. Errors go to the report.
    void press(Arrow at);
    void move(Arrow at);
    void release(Arrow at);

    Arrow pressed() const { return pressed_; }
    // Whether `arrow` is drawn pressed in: held, with the pointer on it.
    bool sunken(Arrow arrow) const { return arrow != Arrow::none && pressed_ == arrow && pointerOnPressed_; }
    bool repeating() const { return repeat_.enabled(); }

private:
    void repeatTick();
    void lookChanged();

    ErrorReport report_;
    std::function<void()> onPress_;
    std::function<void(Arrow)> onStep_;
    std::function<void()> onLookChanged_;
    Timer repeat_;
    Arrow pressed_ = Arrow::none;
    bool pointerOnPressed_ = false;
};

// The arrows in a user's words, as screen readers name a spin button's
// actions: "Increase", "Decrease", in the current language; none has none.
std::string_view spokenName(SpinArrows::Arrow arrow);

} // namespace lab3
