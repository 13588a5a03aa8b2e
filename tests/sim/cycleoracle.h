#pragma once

// An independent model of the exchange cycle, written from the transition
// table and the handlers' steps as data, for checking the real cycle against.

#include "sim/indicators.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lab3::oracle {

enum class Event { start, stop, tick1, tick2, tick3 };
inline constexpr Event kEvents[] = {Event::start, Event::stop, Event::tick1, Event::tick2, Event::tick3};
inline const char *eventName(Event e)
{
    constexpr const char *names[] = {"Start", "Stop", "Timer1 tick", "Timer2 tick", "Timer3 tick"};
    return names[static_cast<int>(e)];
}

// What an event does to a timer's countdown.
enum class Countdown {
    off, // disabled afterwards
    now, // a fresh full countdown from the event
    on,  // the running countdown goes on
};

// One cell of the transition table; impossible cells have no effects.
struct Cell {
    bool possible;
    std::array<Countdown, 3> timers; // Timer1, Timer2, Timer3
};

// Phases indexed by their enabled timers: bit 0 Timer1, bit 1 Timer2, bit 2 Timer3.
inline constexpr int kIdle = 0, kStartDelay = 1, kGreenPending = 2, kStartDelayGreen = 3, kRedPending = 4,
                     kStartDelayRed = 5, kBoth = 6, kStartDelayBoth = 7;
inline const char *phaseName(int phase)
{
    constexpr const char *names[] = {"Idle", "Start delay", "Green pending", "Start delay + Green pending",
                                     "Red pending", "Start delay + Red pending", "Both pending",
                                     "Start delay + Both pending"};
    return names[phase];
}

using C = Countdown;
inline constexpr Cell kNo{false, {C::off, C::off, C::off}};
constexpr Cell cell(C t1, C t2, C t3) { return {true, {t1, t2, t3}}; }

// Rows: phase; columns: Start, Stop, Timer1 tick, Timer2 tick, Timer3 tick.
inline constexpr Cell kTransitions[8][5] = {
    /* Idle */ {cell(C::now, C::off, C::off), cell(C::off, C::off, C::off), kNo, kNo, kNo},
    /* Start delay */
    {cell(C::on, C::off, C::off), cell(C::on, C::off, C::off), cell(C::off, C::now, C::off), kNo, kNo},
    /* Green pending */
    {cell(C::now, C::on, C::off), cell(C::off, C::off, C::off), kNo, cell(C::off, C::off, C::now), kNo},
    /* Start delay + Green pending */
    {cell(C::on, C::on, C::off), cell(C::on, C::off, C::off), cell(C::off, C::on, C::off),
     cell(C::on, C::off, C::now), kNo},
    /* Red pending */
    {cell(C::now, C::off, C::on), cell(C::off, C::off, C::off), kNo, kNo, cell(C::off, C::now, C::off)},
    /* Start delay + Red pending */
    {cell(C::on, C::off, C::on), cell(C::on, C::off, C::off), cell(C::off, C::now, C::on), kNo,
     cell(C::on, C::now, C::off)},
    /* Both pending */
    {cell(C::now, C::on, C::on), cell(C::off, C::off, C::off), kNo, cell(C::off, C::off, C::on),
     cell(C::off, C::on, C::off)},
    /* Start delay + Both pending */
    {cell(C::on, C::on, C::on), cell(C::on, C::off, C::off), cell(C::off, C::on, C::on), cell(C::on, C::off, C::on),
     cell(C::on, C::on, C::off)},
};

// The indicator changes each event makes, in the handler's order.
using Steps = std::vector<std::pair<Indicator, State>>;
inline const Steps kResetToBlack = {{Indicator::m, State::black},      {Indicator::m1, State::black},
                                    {Indicator::circle, State::black}, {Indicator::arow_l, State::black},
                                    {Indicator::arow_r, State::black}};
inline const Steps &stepsOf(Event e)
{
    static const Steps start = {{Indicator::circle, State::green}, {Indicator::arow_l, State::green}};
    static const Steps tick1 = {{Indicator::m, State::green}, {Indicator::m1, State::green_green}};
    static const Steps tick2 = {{Indicator::m1, State::green_green},
                                {Indicator::arow_r, State::green},
                                {Indicator::circle, State::green}};
    static const Steps tick3 = {
        {Indicator::m1, State::green_red}, {Indicator::arow_r, State::red}, {Indicator::circle, State::red}};
    switch (e) {
    case Event::start: return start;
    case Event::stop: return kResetToBlack;
    case Event::tick1: return tick1;
    case Event::tick2: return tick2;
    case Event::tick3: return tick3;
    }
    return start;
}

// The whole observable state of the cycle, advanced by the tables above.
struct Model {
    static constexpr std::uint32_t kStartDelay = 400;

    std::uint64_t now = 0;
    std::array<bool, 3> enabled{};
    std::array<std::uint32_t, 3> interval{kStartDelay, 400, 400};
    std::array<std::optional<std::uint64_t>, 3> due{};
    std::array<std::uint64_t, 3> startOrder{}; // which countdown started first, for ties
    std::uint64_t nextOrder = 0;
    std::array<State, 5> states{State::black, State::black, State::black, State::black, State::black};

    int phase() const { return (enabled[0] ? 1 : 0) | (enabled[1] ? 2 : 0) | (enabled[2] ? 4 : 0); }

    void startCountdown(int t)
    {
        due[t] = interval[t] == 0 ? std::nullopt : std::optional<std::uint64_t>(now + interval[t]);
        startOrder[t] = nextOrder++;
    }

    // Applies an event at the current time; returns false if it cannot occur.
    bool apply(Event e)
    {
        const Cell &c = kTransitions[phase()][static_cast<int>(e)];
        if (!c.possible)
            return false;
        for (const auto &[indicator, state] : stepsOf(e))
            states[static_cast<int>(indicator)] = state;
        // Order the fresh countdowns as the handlers start them: Timer1 by
        // Start, Timer2 then Timer3 otherwise; only one starts per event anyway.
        for (int t = 0; t < 3; ++t) {
            switch (c.timers[t]) {
            case Countdown::off:
                enabled[t] = false;
                due[t].reset();
                break;
            case Countdown::now:
                enabled[t] = true;
                startCountdown(t);
                break;
            case Countdown::on:
                break;
            }
        }
        return true;
    }

    void speed(std::int32_t value)
    {
        const auto ms = static_cast<std::uint32_t>(value);
        for (int t = 1; t < 3; ++t) {
            if (interval[t] == ms)
                continue;
            interval[t] = ms;
            if (enabled[t])
                startCountdown(t);
        }
    }

    // Delivers every tick due up to `to`, earliest first, ties by start order.
    void advanceTo(std::uint64_t to)
    {
        for (;;) {
            int next = -1;
            for (int t = 0; t < 3; ++t) {
                if (!due[t] || *due[t] > to)
                    continue;
                if (next < 0 || *due[t] < *due[next] || (*due[t] == *due[next] && startOrder[t] < startOrder[next]))
                    next = t;
            }
            if (next < 0)
                break;
            now = *due[next];
            apply(static_cast<Event>(static_cast<int>(Event::tick1) + next));
        }
        now = to;
    }
};

} // namespace lab3::oracle
