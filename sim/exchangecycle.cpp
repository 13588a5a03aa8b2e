#include "sim/exchangecycle.h"

#include "sim/speedtext.h"

namespace lab3 {

ExchangeCycle::ExchangeCycle(CountdownService &timers) : Timer1(timers), Timer2(timers), Timer3(timers)
{
    // As the window stores them: disabled, 400 ms, handlers bound. Disabled
    // timers start no countdown, so nothing here can be refused.
    Timer1.setInterval(kStartDelayMs);
    Timer2.setInterval(kInitialHalfPeriodMs);
    Timer3.setInterval(kInitialHalfPeriodMs);
    Timer1.setOnTimer([this] { Timer1Timer(); });
    Timer2.setOnTimer([this] { Timer2Timer(); });
    Timer3.setOnTimer([this] { Timer3Timer(); });
}

void ExchangeCycle::FormCreate() { indicators.resetToBlack(); }

void ExchangeCycle::Button1Click()
{
    if (observer_)
        observer_->startClicked();
    indicators.set(CircleState::green);
    indicators.set(ArowLState::green);
    Timer1.setEnabled(true);
}

void ExchangeCycle::Timer1Timer()
{
    if (observer_)
        observer_->timerTicked(1);
    indicators.set(MState::green);
    indicators.set(M1State::green_green);
    Timer1.setEnabled(false);
    Timer2.setEnabled(true);
}

void ExchangeCycle::Timer2Timer()
{
    if (observer_)
        observer_->timerTicked(2);
    indicators.set(M1State::green_green);
    indicators.set(ArowRState::green);
    indicators.set(CircleState::green);
    Timer2.setEnabled(false);
    Timer3.setEnabled(true);
}

void ExchangeCycle::Timer3Timer()
{
    if (observer_)
        observer_->timerTicked(3);
    indicators.set(M1State::green_red);
    indicators.set(ArowRState::red);
    indicators.set(CircleState::red);
    Timer3.setEnabled(false);
    Timer2.setEnabled(true);
}

void ExchangeCycle::SpinEdit1Change(std::int32_t value) { SpinEdit1Change(value, formatSpeed(value)); }

void ExchangeCycle::SpinEdit1Change(std::int32_t value, std::string_view text)
{
    if (observer_)
        observer_->speedChanged(toInterval(value), text);
    // The signed number goes over as its 32-bit pattern: -20 is 2^32 - 20 ms.
    Timer2.setInterval(toInterval(value));
    Timer3.setInterval(toInterval(value));
}

void ExchangeCycle::Button2Click()
{
    if (observer_)
        observer_->stopClicked();
    Timer2.setEnabled(false);
    Timer3.setEnabled(false);
    indicators.resetToBlack();
}

} // namespace lab3
