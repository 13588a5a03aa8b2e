/*
 * Checks the indicator tables and IndicatorModel: which states each indicator accepts, which
 * picture stands for each state, the visibility the model keeps, and the changes it tells its
 * listeners. A Recorder listener logs each reported change by picture name, so tests can compare
 * the exact order of hides and shows. The model starts with every picture visible and no state;
 * resetToBlack and set report only pictures whose visibility really changes.
 */
#include "sim/indicators.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace lab3;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

using Change = std::pair<std::string, bool>; // picture name, now visible

// Records each reported change by picture name, in the order it was told.
struct Recorder : IndicatorObserver {
    std::vector<Change> changes;
    void pictureVisibilityChanged(Picture picture, bool visible) override
    {
        changes.emplace_back(std::string(name(picture)), visible);
    }
};

struct IndicatorModelTest : ::testing::Test {
    IndicatorModel model;
    Recorder recorder;
    // Each test's model reports to a fresh recorder.
    void SetUp() override { model.pictureListeners().add(&recorder); }
};

} // namespace

// For each indicator, the row gives its pictures in visiting order, paired with the state each
// stands for. Any state not in the row must have no picture.
TEST(Indicators, StatesAndPicturesPerIndicator)
{
    struct Row {
        Indicator indicator;
        std::vector<std::pair<State, std::string>> states; // accepted, with their picture
    };
    const std::vector<Row> rows = {
        {Indicator::m, {{State::black, "m_black"}, {State::green, "m_green"}}},
        {Indicator::m1,
         {{State::black, "m1_black"}, {State::green_green, "m1_green_green"}, {State::green_red, "m1_green_red"}}},
        {Indicator::circle,
         {{State::black, "black_circle"}, {State::green, "green_circle"}, {State::red, "red_circle"}}},
        {Indicator::arow_l, {{State::black, "arow_black_l"}, {State::green, "arow_green_l"}}},
        {Indicator::arow_r,
         {{State::black, "arow_black_r"}, {State::green, "arow_green_r"}, {State::red, "arow_red_r"}}},
    };
    // Every state is tried on every indicator, so a picture wrongly given to an unsupported state
    // is caught.
    const State all[] = {State::black, State::green, State::red, State::green_green, State::green_red};
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(name(row.indicator)));
        std::vector<std::string> visitOrder;
        for (Picture picture : pictures(row.indicator)) {
            visitOrder.emplace_back(name(picture));
            EXPECT_EQ(indicatorOf(picture), row.indicator);
        }
        std::vector<std::string> expectedOrder;
        for (const auto &[state, picture] : row.states)
            expectedOrder.push_back(picture);
        EXPECT_EQ(visitOrder, expectedOrder);
        for (State state : all) {
            const auto it = std::find_if(row.states.begin(), row.states.end(),
                                         [&](const auto &entry) { return entry.first == state; });
            const bool expected = it != row.states.end();
            const auto picture = pictureOf(row.indicator, state);
            ASSERT_EQ(picture.has_value(), expected) << name(state);
            if (picture) {
                EXPECT_EQ(name(*picture), it->second);
            }
        }
    }
}

TEST_F(IndicatorModelTest, StartsWithEveryPictureVisibleAndNoState)
{
    for (Indicator indicator : kIndicators) {
        EXPECT_FALSE(model.state(indicator).has_value());
        for (Picture picture : pictures(indicator))
            EXPECT_TRUE(model.isVisible(picture)) << name(picture);
    }
}

// Only pictures other than the black ones are reported, because every picture starts visible. The
// changes come indicator by indicator, and within each in picture order.
TEST_F(IndicatorModelTest, ResetToBlackHidesInIndicatorOrderAndPictureOrder)
{
    model.resetToBlack();
    EXPECT_THAT(recorder.changes,
                ElementsAre(Change{"m_green", false}, Change{"m1_green_green", false}, Change{"m1_green_red", false},
                            Change{"green_circle", false}, Change{"red_circle", false},
                            Change{"arow_green_l", false}, Change{"arow_green_r", false},
                            Change{"arow_red_r", false}));
    for (Indicator indicator : kIndicators) {
        EXPECT_EQ(model.state(indicator), State::black);
        int visible = 0;
        for (Picture picture : pictures(indicator))
            visible += model.isVisible(picture) ? 1 : 0;
        // After the reset, exactly one picture per indicator is visible: the black one.
        EXPECT_EQ(visible, 1);
        EXPECT_TRUE(model.isVisible(*pictureOf(indicator, State::black)));
    }
}

TEST_F(IndicatorModelTest, ChangeVisitsPicturesInOrderAndReportsOnlyRealChanges)
{
    model.resetToBlack();
    recorder.changes.clear();

    // Changes are reported in picture order, not hides first: here m1_black is hidden before
    // m1_green_red is shown.
    model.set(M1State::green_red);
    EXPECT_THAT(recorder.changes, ElementsAre(Change{"m1_black", false}, Change{"m1_green_red", true}));
    recorder.changes.clear();

    model.set(M1State::green_green);
    // Here the show comes first, because m1_green_green comes before m1_green_red in the picture
    // order.
    EXPECT_THAT(recorder.changes, ElementsAre(Change{"m1_green_green", true}, Change{"m1_green_red", false}));
    EXPECT_EQ(model.state(Indicator::m1), State::green_green);
}

TEST_F(IndicatorModelTest, SettingTheCurrentStateMarksNothing)
{
    model.resetToBlack();
    model.set(M1State::green_green);
    model.set(CircleState::red);
    recorder.changes.clear();

    model.set(M1State::green_green);
    model.set(CircleState::red);
    model.set(ArowLState::black);
    EXPECT_THAT(recorder.changes, IsEmpty());
    // A second resetToBlack on an all-black model has nothing to change, so it reports nothing.
    model.resetToBlack();
    recorder.changes.clear();
    model.resetToBlack();
    EXPECT_THAT(recorder.changes, IsEmpty());
}

TEST_F(IndicatorModelTest, UntouchedIndicatorsKeepTheirPictures)
{
    model.resetToBlack();
    model.set(MState::green);
    model.set(ArowLState::green);
    recorder.changes.clear();
    model.set(ArowRState::red);
    EXPECT_EQ(model.state(Indicator::m), State::green);
    EXPECT_EQ(model.state(Indicator::arow_l), State::green);
    EXPECT_EQ(model.state(Indicator::m1), State::black);
    // Only arow_r's pictures are reported, and the other indicators keep the states set before.
    EXPECT_THAT(recorder.changes, ElementsAre(Change{"arow_black_r", false}, Change{"arow_red_r", true}));
}

// Listeners are told in joining order; one that leaves while the list is
// being told, itself or another, is not told again, and one that joins then
// waits for the next change.
TEST(Indicators, ListenersMayJoinAndLeaveWhileBeingTold)
{
    IndicatorModel model;
    std::vector<std::string> heard;
    struct Listener : IndicatorObserver {
        std::string name;
        std::vector<std::string> *heard = nullptr;
        std::function<void()> onChange;
        void pictureVisibilityChanged(Picture, bool) override
        {
            heard->push_back(name);
            if (onChange)
                onChange();
        }
    };
    Listener a, b, c;
    a.name = "a";
    b.name = "b";
    c.name = "c";
    for (Listener *l : {&a, &b, &c})
        l->heard = &heard;
    model.pictureListeners().add(&a);
    model.pictureListeners().add(&b);
    // Adding the same listener again does not add a second entry, so a is told once per change.
    model.pictureListeners().add(&a); // twice changes nothing
    // During the first change, a removes b before b is told and adds c, which is not told until
    // the next change.
    a.onChange = [&] {
        model.pictureListeners().remove(&b);
        model.pictureListeners().add(&c);
        a.onChange = nullptr;
    };
    model.set(MState::green); // m_black hidden, then m_green shown (stored visible: no change)
    EXPECT_THAT(heard, ElementsAre("a"));
    heard.clear();
    model.set(MState::black);
    // m_black is shown and m_green hidden, and each change goes to a, then c.
    EXPECT_THAT(heard, ElementsAre("a", "c", "a", "c"));
    EXPECT_EQ(model.pictureListeners().size(), 2u);
}
