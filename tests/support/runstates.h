#pragma once

#include "sim/indicators.h"

#include <array>

// What the five indicators show at each step of a normal run, shared by the
// cycle's tests and the end-to-end tests of the real window.
namespace lab3::testsupport {

// One state per indicator, in the order m, m1, circle, arow_l, arow_r.
using States = std::array<State, kIndicators.size()>;

constexpr States kAllBlack{State::black, State::black, State::black, State::black, State::black};
// Start: the lamp and the left arrow, during the start delay.
constexpr States kAfterStart{State::black, State::black, State::green, State::green, State::black};
// The start delay over: the buses and the counter link lit, before the first half.
constexpr States kAfterDelay{State::green, State::green_green, State::green, State::green, State::black};
constexpr States kGreenHalf{State::green, State::green_green, State::green, State::green, State::green};
constexpr States kRedHalf{State::green, State::green_red, State::red, State::green, State::red};

} // namespace lab3::testsupport
