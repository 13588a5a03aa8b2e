#pragma once

#include "sim/indicators.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace lab3 {

// One indicator's new state in a user's words: "object lamp", "red".
struct SpokenState {
    Indicator indicator;
    std::string_view name;
    std::string_view state;
};

// The indicators' states for the page's screen reader objects, which
// announce every change: gathered while a handler runs and handed over once
// it has returned, each changed indicator once with the state it ended in.
class SpokenStates {
public:
    // An indicator's state as it is set.
    void changed(Indicator indicator, State after);
    // The indicators changed since the last call, in the model's order.
    std::vector<SpokenState> take();

private:
    std::array<std::optional<State>, kIndicators.size()> pending_{};
};

} // namespace lab3
