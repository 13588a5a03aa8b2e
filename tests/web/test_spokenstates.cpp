// The words the page's screen reader objects are given: once per handler,
// each changed indicator with the state it ended in.
#include "faketimeouts.h"
#include "web/pagesession.h"
#include "web/spokenstates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lab3;

namespace {

// Turns each state into "name: state" text, so a handler's words compare as plain strings.
std::vector<std::string> said(const std::vector<SpokenState> &states)
{
    std::vector<std::string> words;
    for (const SpokenState &state : states)
        words.push_back(std::string(state.name) + ": " + std::string(state.state));
    return words;
}

// Hands the words over as the page's listener does: after each repaint.
class SpeakingPage final : public FormListener {
public:
    // Only the state an indicator ended in is passed on; SpokenStates keeps one entry per
    // indicator, so a later change of the same one replaces the earlier.
    void indicatorChanged(Indicator indicator, std::optional<State>, State after) override
    {
        spoken.changed(indicator, after);
    }
    // Taking the words at each repaint makes one entry per handler and empties `spoken` for the
    // next one.
    void picturesChanged(std::span<const PictureChange>) override { handlers.push_back(said(spoken.take())); }

    SpokenStates spoken;
    std::vector<std::vector<std::string>> handlers;
};

} // namespace

// Three calls reach three indicators: the circle, set green then red, is said once as red.
TEST(SpokenStates, EachIndicatorOnceWithItsLastStateInTheModelsOrder)
{
    SpokenStates spoken;
    spoken.changed(Indicator::arow_r, State::green);
    spoken.changed(Indicator::circle, State::green);
    spoken.changed(Indicator::circle, State::red);
    spoken.changed(Indicator::m1, State::green_red);
    // The words follow the model's order (m1, circle, arow_r), not the order of the calls, so m1,
    // changed last, comes first.
    const std::vector<std::string> expected{"counter link: gate wire green, output wire red", "object lamp: red",
                                            "control arrow: green"};
    EXPECT_EQ(said(spoken.take()), expected);
    // After a take nothing is left to say until the next change.
    EXPECT_TRUE(spoken.take().empty());
}

TEST(SpokenStates, ARunIsToldOnceAHandler)
{
    VirtualClock clock;
    FakeTimeouts timeouts{clock};
    SpeakingPage page;
    PageSession session{timeouts, page};
    FormSession &form = session.form();
    form.click(Control::start);
    clock.advanceTo(400);  // Timer1: buses and counter link
    clock.advanceTo(800);  // Timer2: green half
    clock.advanceTo(1200); // Timer3: red half
    form.click(Control::stop);
    // Six entries for five actions: the first, all black, is painted before the Start click, and
    // Stop brings every indicator back to black.
    const std::vector<std::vector<std::string>> expected{
        {"bus indicator: black", "counter link: black", "object lamp: black", "readiness arrow: black",
         "control arrow: black"},
        {"object lamp: green", "readiness arrow: green"},
        {"bus indicator: green", "counter link: both wires green"},
        {"control arrow: green"},
        {"counter link: gate wire green, output wire red", "object lamp: red", "control arrow: red"},
        {"bus indicator: black", "counter link: black", "object lamp: black", "readiness arrow: black",
         "control arrow: black"},
    };
    EXPECT_EQ(page.handlers, expected);
}
