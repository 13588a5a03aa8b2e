// The speed field's key filter, steps and change event, without a text box.
#include "sim/speedfield.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace lab3;
using Key = SpeedField::Key;
using Outcome = SpeedField::KeyOutcome;

namespace {

struct FieldFixture : ::testing::Test {
    std::vector<std::string> reports;
    SpeedField field{[this](const std::string &m) { reports.push_back(m); }, U','};
    std::vector<std::int32_t> changes;
    std::vector<std::string> written;
    int beeps = 0;

    void SetUp() override
    {
        field.setOnChange([this] { changes.push_back(field.value()); });
        field.setOnBeep([this] { ++beeps; });
        field.setWriteText([this](const std::string &t) {
            written.push_back(t);
            field.textEdited(t); // as a box reports its own edit back
        });
    }
};

} // namespace

TEST_F(FieldFixture, StartsAt400WithNoChange)
{
    EXPECT_EQ(field.text(), "400");
    EXPECT_EQ(field.value(), 400);
    EXPECT_TRUE(changes.empty());
}

TEST_F(FieldFixture, KeyFilter)
{
    struct Row {
        Key key;
        std::u32string typed;
        bool shortcut;
        Outcome outcome;
    };
    const Row rows[] = {
        {Key::other, U"7", false, Outcome::passOn},  {Key::other, U"-", false, Outcome::passOn},
        {Key::other, U"+", false, Outcome::passOn},  {Key::other, U",", false, Outcome::passOn},
        {Key::other, U"\b", false, Outcome::passOn}, {Key::other, U"", false, Outcome::passOn},
        {Key::other, U"a", false, Outcome::refused}, {Key::other, U" ", false, Outcome::refused},
        {Key::other, U".", false, Outcome::refused}, {Key::other, U"$", false, Outcome::refused},
        {Key::other, U"1a", false, Outcome::refused}, {Key::enter, U"\r", false, Outcome::refused},
        {Key::other, U"v", true, Outcome::passOn},   {Key::enter, U"\r", true, Outcome::refused},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.typed.begin(), row.typed.end()));
        const int beepsBefore = beeps;
        EXPECT_EQ(field.keyPress(row.key, row.typed, row.shortcut), row.outcome);
        EXPECT_EQ(beeps, beepsBefore + (row.outcome == Outcome::refused ? 1 : 0));
    }
    EXPECT_EQ(field.text(), "400");
    EXPECT_TRUE(changes.empty());
}

TEST_F(FieldFixture, ArrowKeysStepAndWriteOnce)
{
    EXPECT_EQ(field.keyPress(Key::up, U"", false), Outcome::stepped);
    EXPECT_EQ(field.keyPress(Key::down, U"", false), Outcome::stepped);
    EXPECT_EQ(field.keyPress(Key::down, U"", false), Outcome::stepped);
    EXPECT_EQ(written, (std::vector<std::string>{"420", "400", "380"}));
    EXPECT_EQ(changes, (std::vector<std::int32_t>{420, 400, 380}));
}

TEST_F(FieldFixture, ChangeOnlyOnARealTextChange)
{
    field.textEdited("400");
    EXPECT_TRUE(changes.empty());
    field.textEdited("0400");
    field.textEdited("0400");
    field.textEdited("");
    EXPECT_EQ(changes, (std::vector<std::int32_t>{400, 0}));
}

// The value is kept between reads; every change of the text or the bounds
// must still give what reading the text anew gives.
TEST_F(FieldFixture, TheValueFollowsEveryChangeOfTheTextAndTheBounds)
{
    const std::vector<std::function<void()>> changesInTurn{
        [this] { field.textEdited("7"); },
        [this] { field.settings().minValue = 10; field.settings().maxValue = 100; },
        [this] { field.setValue(50); },
        [this] { field.textEdited("abc"); },
        [this] { field.settings().maxValue = 0; field.settings().minValue = 0; },
        [this] { field.textEdited("-20"); },
        [this] { field.settings().maxValue = 5; field.settings().minValue = -30; },
    };
    for (std::size_t i = 0; i < changesInTurn.size(); ++i) {
        field.value();
        changesInTurn[i]();
        EXPECT_EQ(field.value(), readValue(field.text(), field.settings())) << "after change " << i;
    }
}

TEST_F(FieldFixture, AStepToTheTextAlreadyShownWritesNothing)
{
    field.settings().maxValue = 400;
    field.step(StepDirection::Up);
    EXPECT_EQ(field.text(), "400");
    EXPECT_TRUE(written.empty());
    EXPECT_TRUE(changes.empty());
}

TEST_F(FieldFixture, ChangeErrorsGoToTheReportFromEventsAndEscapeFromSetValue)
{
    field.setOnChange([] { throw TimerRefused(); });
    field.textEdited("4");
    field.keyPress(Key::up, U"", false);
    EXPECT_EQ(field.text(), "24");
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_THROW(field.setValue(7), TimerRefused);
    EXPECT_EQ(field.text(), "7"); // the text already shows the new number
}
