/*
 * Drives an ExchangeCycle on a virtual clock, sending each handler call through clock.dispatch and
 * advancing virtual time with at(). Tests read back indicator states, timer due times and the
 * messages the clock reports.
 */
#pragma once

#include "sim/exchangecycle.h"
#include "sim/virtualclock.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace lab3::testing {

// The cycle on a virtual clock, created as the window creates it.
struct CycleFixture {
    std::vector<std::string> reports;
    // Members are built in declaration order, so reports exists before the clock's callback can
    // use it, and the clock exists before the cycle binds to it.
    VirtualClock clock{[this](const std::string &message) { reports.push_back(message); }};
    ExchangeCycle cycle{clock};

    CycleFixture() { clock.dispatch([this] { cycle.FormCreate(); }); }

    void start() { clock.dispatch([this] { cycle.Button1Click(); }); }
    void stop() { clock.dispatch([this] { cycle.Button2Click(); }); }
    void speed(std::int32_t value) { clock.dispatch([this, value] { cycle.SpinEdit1Change(value); }); }
    void at(VirtualClock::Millis t) { clock.advanceTo(t); }

    std::array<State, 5> states() const
    {
        std::array<State, 5> result{};
        for (Indicator indicator : kIndicators)
            result[static_cast<std::size_t>(indicator)] = *cycle.indicators().state(indicator);
        return result;
    }

    std::array<std::optional<VirtualClock::Millis>, 3> due() const
    {
        // A timer that is not due reads as nullopt.
        return {clock.dueTime(cycle.timer1()), clock.dueTime(cycle.timer2()), clock.dueTime(cycle.timer3())};
    }
};

} // namespace lab3::testing
