/*
 * Runs the exchange animation as a chain of timer handoffs. Start lights the circle and the left
 * arrow and enables timer1. Timer1's single tick lights m and m1 and hands over to timer2, after
 * which timer2 and timer3 enable each other in turn to show the green and red halves. Stop
 * disables the two half timers and sets every indicator black. Each handler notifies the cycle's
 * listeners before it touches an indicator or a timer.
 */
#include "sim/exchangecycle.h"

#include "sim/speedtext.h"

namespace lab3 {

ExchangeCycle::ExchangeCycle(CountdownService &timers) : timer1_(timers), timer2_(timers), timer3_(timers)
{
    // As the window stores them: disabled, 400 ms, handlers bound. Disabled
    // timers start no countdown, so nothing here can be refused.
    timer1_.setInterval(kStartDelayMs);
    timer2_.setInterval(kInitialHalfPeriodMs);
    timer3_.setInterval(kInitialHalfPeriodMs);
    timer1_.setOnTimer([this] { Timer1Timer(); });
    timer2_.setOnTimer([this] { Timer2Timer(); });
    timer3_.setOnTimer([this] { Timer3Timer(); });
}

void ExchangeCycle::FormCreate() { indicators_.resetToBlack(); }

void ExchangeCycle::Button1Click()
{
    listeners_.notify([](CycleObserver &l) { l.startClicked(); });
    indicators_.set(CircleState::green);
    indicators_.set(ArowLState::green);
    timer1_.setEnabled(true);
}

void ExchangeCycle::Timer1Timer()
{
    listeners_.notify([](CycleObserver &l) { l.timerTicked(1); });
    indicators_.set(MState::green);
    indicators_.set(M1State::green_green);
    timer1_.setEnabled(false);
    timer2_.setEnabled(true);
}

void ExchangeCycle::Timer2Timer()
{
    listeners_.notify([](CycleObserver &l) { l.timerTicked(2); });
    // Sets green_green again because timer3's tick left m1 green_red. On the first green half m1
    // is already green_green, so the model reports no change.
    indicators_.set(M1State::green_green);
    indicators_.set(ArowRState::green);
    indicators_.set(CircleState::green);
    timer2_.setEnabled(false);
    timer3_.setEnabled(true);
}

void ExchangeCycle::Timer3Timer()
{
    listeners_.notify([](CycleObserver &l) { l.timerTicked(3); });
    indicators_.set(M1State::green_red);
    indicators_.set(ArowRState::red);
    indicators_.set(CircleState::red);
    // Handing back to timer2 keeps the two half timers alternating until Stop.
    timer3_.setEnabled(false);
    timer2_.setEnabled(true);
}

void ExchangeCycle::SpinEdit1Change(std::int32_t value) { SpinEdit1Change(value, formatSpeed(value)); }

void ExchangeCycle::SpinEdit1Change(std::int32_t value, std::string_view text)
{
    listeners_.notify([&](CycleObserver &l) { l.speedChanged(toInterval(value), text); });
    // The signed number goes over as its 32-bit pattern: -20 is 2^32 - 20 ms.
    timer2_.setInterval(toInterval(value));
    timer3_.setInterval(toInterval(value));
}

void ExchangeCycle::Button2Click()
{
    listeners_.notify([](CycleObserver &l) { l.stopClicked(); });
    timer2_.setEnabled(false);
    timer3_.setEnabled(false);
    indicators_.resetToBlack();
}

} // namespace lab3
