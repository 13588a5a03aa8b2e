/*
 * Keeps one slot per indicator holding its latest state. take hands the filled slots out as spoken
 * names and states, in kIndicators order, and empties every slot.
 */
#include "web/spokenstates.h"

namespace lab3 {

// A second change before take replaces the first, so only the end state is spoken.
void SpokenStates::changed(Indicator indicator, State after) { pending_[static_cast<std::size_t>(indicator)] = after; }

std::vector<SpokenState> SpokenStates::take()
{
    std::vector<SpokenState> spoken;
    for (const Indicator indicator : kIndicators) {
        std::optional<State> &state = pending_[static_cast<std::size_t>(indicator)];
        if (state)
            spoken.push_back({indicator, spokenName(indicator), spokenState(*state)});
        state.reset();
    }
    return spoken;
}

} // namespace lab3
