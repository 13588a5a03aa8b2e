/*
 * Turns the platform's pointer reports into arrow state and steps. A press records the arrow and
 * starts the repeat timer at its first delay. A move only tracks whether the pointer is still on
 * the held arrow. A release clears the state, stops the timer and steps once if the pointer ends
 * on the same arrow. Each repeat tick switches the timer to the faster rate, and steps only while
 * the pointer is on the held arrow.
 */
#include "sim/spinarrows.h"

#include "i18n/words.h"

namespace lab3 {

SpinArrows::SpinArrows(CountdownService &timers, ErrorReport report)
    : report_(std::move(report)), repeat_(timers)
{
    repeat_.setInterval(kRepeatDelayMs);
    repeat_.setOnTimer([this] { repeatTick(); });
}

void SpinArrows::lookChanged()
{
    if (onLookChanged_)
        onLookChanged_();
}

void SpinArrows::press(Arrow at)
{
    if (at == Arrow::none)
        return;
    runGuarded(
        [&] {
            if (onPress_)
                onPress_();
            pressed_ = at;
            pointerOnPressed_ = true;
            lookChanged();
            // Disabling first forces a full new 400 ms countdown even when the timer is already
            // enabled at that interval, where the two setters alone would change nothing.
            repeat_.setEnabled(false);
            repeat_.setInterval(kRepeatDelayMs);
            repeat_.setEnabled(true);
        },
        report_);
}

void SpinArrows::move(Arrow at)
{
    if (pressed_ == Arrow::none)
        return;
    const bool on = at == pressed_;
    if (on != pointerOnPressed_) {
        pointerOnPressed_ = on;
        lookChanged();
    }
}

void SpinArrows::release(Arrow at)
{
    if (pressed_ == Arrow::none)
        return;
    // The state is cleared before the step, so a step that throws still leaves the pair released
    // and the repeat stopped.
    const Arrow arrow = pressed_;
    pressed_ = Arrow::none;
    pointerOnPressed_ = false;
    repeat_.setEnabled(false);
    lookChanged();
    if (at == arrow && onStep_)
        runGuarded([&] { onStep_(arrow); }, report_);
}

void SpinArrows::repeatTick()
{
    // After the first delay the repeat runs at its own rate; the rhythm goes
    // on while the pointer is off the arrow, only the steps are skipped.
    if (repeat_.interval() != kRepeatRateMs)
        repeat_.setInterval(kRepeatRateMs);
    if (pressed_ == Arrow::none || !pointerOnPressed_ || !onStep_)
        return;
    try {
        onStep_(pressed_);
    } catch (...) {
        repeat_.setEnabled(false); // a refused change ends the repeat
        throw;
    }
}

std::string_view spokenName(SpinArrows::Arrow arrow)
{
    switch (arrow) {
    case SpinArrows::Arrow::up:
        return localized(N_("Increase"));
    case SpinArrows::Arrow::down:
        return localized(N_("Decrease"));
    case SpinArrows::Arrow::none:
        break;
    }
    return {};
}

} // namespace lab3
