#pragma once

#include "sim/indicators.h"
#include "sim/timer.h"

#include <cstdint>
#include <string_view>

namespace lab3 {

// Which timers are enabled; this is the whole of the cycle's phase and is
// always read off the timers, never stored.
struct Phase {
    bool timer1 = false;
    bool timer2 = false;
    bool timer3 = false;
    friend bool operator==(const Phase &, const Phase &) = default;
};

// Told of each input and tick as its handler begins, before any change it
// makes: a trace puts the cause ahead of its effects.
class CycleObserver {
public:
    virtual ~CycleObserver() = default;
    virtual void startClicked() = 0;
    virtual void stopClicked() = 0;
    // timer is 1, 2 or 3.
    virtual void timerTicked(int timer) = 0;
    // The half-period the field's text gave, and that text.
    virtual void speedChanged(std::uint32_t halfPeriodMs, std::string_view text) = 0;
};

// The exchange animation: the window's seven handlers over the three timers
// and the five indicators. It binds its own timers to their handlers, so a
// front end only forwards clicks and the field's changes, and reads the state
// back. A handler's error escapes to the caller: the platform's event loop
// (its click and timer dispatch) reports it, once. The same object runs on a
// virtual clock in the tests.
class ExchangeCycle {
public:
    static constexpr std::uint32_t kStartDelayMs = 400;
    static constexpr std::uint32_t kInitialHalfPeriodMs = 400;

    explicit ExchangeCycle(CountdownService &timers);

    void FormCreate();
    void Button1Click();   // Start
    void Timer1Timer();    // end of the start delay
    void Timer2Timer();    // green half
    void Timer3Timer();    // red half
    // The speed field's number, handed to both half timers as its bit pattern;
    // `text` is the field's text that gave it (plain decimal when not given).
    void SpinEdit1Change(std::int32_t value);
    void SpinEdit1Change(std::int32_t value, std::string_view text);
    void Button2Click();   // Stop

    // Listeners for inputs and ticks, and through the indicators for
    // pictures and states; any number of each.
    ListenerList<CycleObserver> &listeners() { return listeners_; }
    ListenerList<IndicatorObserver> &pictureListeners() { return indicators_.pictureListeners(); }
    ListenerList<IndicatorStateObserver> &stateListeners() { return indicators_.stateListeners(); }

    Phase phase() const { return {timer1_.enabled(), timer2_.enabled(), timer3_.enabled()}; }
    const IndicatorModel &indicators() const { return indicators_; }
    const Timer &timer1() const { return timer1_; } // start delay
    const Timer &timer2() const { return timer2_; } // its tick shows the green half
    const Timer &timer3() const { return timer3_; } // its tick shows the red half

private:
    IndicatorModel indicators_;
    Timer timer1_;
    Timer timer2_;
    Timer timer3_;
    ListenerList<CycleObserver> listeners_;
};

} // namespace lab3
