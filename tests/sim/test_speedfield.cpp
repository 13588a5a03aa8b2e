// The speed field's key filter, steps and change event, without a text box.
#include "sim/speedfield.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace lab3;
using Key = SpeedField::Key;
using Outcome = SpeedField::KeyOutcome;

namespace {

// Records what the field hands out: error reports, the value seen at each change event, each text
// written to the box and the number of beeps.
struct FieldFixture : ::testing::Test {
    std::vector<std::string> reports;
    // reports is declared before field so it is built first; the second argument is the decimal
    // separator, the comma, which the key filter then lets through.
    SpeedField field{[this](const std::string &m) { reports.push_back(m); }, U','};
    std::vector<std::int32_t> changes;
    std::vector<std::string> written;
    int beeps = 0;

    void SetUp() override
    {
        // The change event records field.value() at that moment, so tests compare values, not just
        // counts.
        field.setOnChange([this] { changes.push_back(field.value()); });
        field.setOnBeep([this] { ++beeps; });
        // Writing text is echoed back through textEdited as a box would, so after a step
        // field.text() follows what was written.
        field.setWriteText([this](const std::string &t) {
            written.push_back(t);
            field.textEdited(t); // as a box reports its own edit back
        });
    }
};

} // namespace

// Building the field fires no change event.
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
    // With the comma as separator: digits, signs, the comma, backspace and empty input pass;
    // letters, space, '.', '$', "1a" and Enter are refused. A shortcut lets 'v' through, but Enter
    // is still refused.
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
        // Only a refused key beeps, once; passing keys leave the text at "400" because the filter
        // never edits it.
        EXPECT_EQ(beeps, beepsBefore + (row.outcome == Outcome::refused ? 1 : 0));
    }
    EXPECT_EQ(field.text(), "400");
    EXPECT_TRUE(changes.empty());
}

// After '.' is named, the comma is refused; after the Arabic separator, '.' is refused; two
// refusals give two beeps.
TEST_F(FieldFixture, TheKeyFilterFollowsASeparatorNamedLater)
{
    field.setDecimalSeparator(U'.');
    EXPECT_EQ(field.keyPress(Key::other, U".", false), Outcome::passOn);
    EXPECT_EQ(field.keyPress(Key::other, U",", false), Outcome::refused);
    field.setDecimalSeparator(U'\u066B'); // Arabic decimal separator
    EXPECT_EQ(field.keyPress(Key::other, U"\u066B", false), Outcome::passOn);
    EXPECT_EQ(field.keyPress(Key::other, U".", false), Outcome::refused);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(field.text(), "400");
}

TEST_F(FieldFixture, ArrowKeysStepAndWriteOnce)
{
    // With the default increment of 20, up from 400 gives 420 and two downs give 400 and 380; each
    // step writes once and fires one change.
    EXPECT_EQ(field.keyPress(Key::up, U"", false), Outcome::stepped);
    EXPECT_EQ(field.keyPress(Key::down, U"", false), Outcome::stepped);
    EXPECT_EQ(field.keyPress(Key::down, U"", false), Outcome::stepped);
    EXPECT_EQ(written, (std::vector<std::string>{"420", "400", "380"}));
    EXPECT_EQ(changes, (std::vector<std::int32_t>{420, 400, 380}));
}

// The change event follows the text, not the number: "0400" reads as 400, like "400", yet still
// fires, while the repeated "0400" does not. "" reads as MinValue, 0 here.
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
    // Traced: "7" reads 7; bounds 10..100 make it 10; setValue gives 50; "abc" gives MinValue 10;
    // bounds 0 and 0 lift clamping, so "abc" gives 0; "-20" gives -20 and stays inside -30..5;
    // takeText gives -25; replacing its '2' with '1' gives -15. The bounds change through
    // settings() with no call to the field.
    const std::vector<std::function<void()>> changesInTurn{
        [this] { field.textEdited("7"); },
        [this] { field.settings().minValue = 10; field.settings().maxValue = 100; },
        [this] { field.setValue(50); },
        [this] { field.textEdited("abc"); },
        [this] { field.settings().maxValue = 0; field.settings().minValue = 0; },
        [this] { field.textEdited("-20"); },
        [this] { field.settings().maxValue = 5; field.settings().minValue = -30; },
        [this] { field.takeText("-25"); },
        [this] { field.editText(1, 1, "1"); },
    };
    for (std::size_t i = 0; i < changesInTurn.size(); ++i) {
        // Reading first leaves a kept value that the change must then replace.
        field.value();
        changesInTurn[i]();
        EXPECT_EQ(field.value(), readValue(field.text(), field.settings())) << "after change " << i;
    }
}

// A long text shown through a window is the field's only copy: taken over
// and edited where it is, with the change event once the box shows it.
TEST_F(FieldFixture, ALongTextIsTakenOverAndEditedInPlace)
{
    // The 16 spare bytes leave room for the row edits below, which grow the text by at most 2, so
    // the buffer pointer can show the storage is never reallocated or copied.
    std::string pasted = std::string(1'000'000, '0') + "300";
    pasted.reserve(pasted.size() + 16);
    const char *const buffer = pasted.data();
    EXPECT_TRUE(field.takeText(std::move(pasted)));
    EXPECT_EQ(field.text().data(), buffer);
    // The million leading zeros read as nothing, so the value is 300.
    EXPECT_EQ(field.value(), 300);
    EXPECT_TRUE(changes.empty()) << "the change event waits for textChanged()";
    field.textChanged();
    EXPECT_EQ(changes, (std::vector<std::int32_t>{300}));

    struct Row {
        std::size_t from;
        std::size_t length;
        std::string replacement;
        bool changed;
        std::int32_t value;
    };
    // digits indexes the '3' of the trailing "300".
    const std::size_t digits = field.text().size() - 3;
    // Traced: '3' over itself changes nothing; '2' gives 200; "5" appended gives 2005; an 'x' at
    // 10 makes the text unreadable, MinValue 0; removing it restores 2005; an empty insert at the
    // end changes nothing.
    const Row rows[] = {
        {digits, 1, "3", false, 300},  // the same digit typed over itself
        {digits, 1, "2", true, 200},
        {digits + 3, 0, "5", true, 2005},
        {10, 0, "x", true, 0},
        {10, 1, "", true, 2005},
        {digits + 4, 0, "", false, 2005},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.replacement);
        std::string expected = field.text();
        expected.replace(row.from, row.length, row.replacement);
        EXPECT_EQ(field.editText(row.from, row.length, row.replacement), row.changed);
        EXPECT_EQ(field.text(), expected);
        EXPECT_EQ(field.value(), row.value);
        EXPECT_EQ(field.text().data(), buffer) << "the text was copied";
    }
    // Taking over an equal text reports no change, and editText fired no change event: only
    // textChanged() did.
    EXPECT_FALSE(field.takeText(field.text()));
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(FieldFixture, AStepToTheTextAlreadyShownWritesNothing)
{
    // minValue 0 and maxValue 400 differ, so clamping applies: 420 is clamped back to 400 and the
    // text is unchanged.
    field.settings().maxValue = 400;
    field.step(StepDirection::Up);
    EXPECT_EQ(field.text(), "400");
    EXPECT_TRUE(written.empty());
    EXPECT_TRUE(changes.empty());
}

// A step writes its number in plain form, and only when that changes the text.
TEST_F(FieldFixture, AStepWritesThePlainFormOnlyWhenTheTextChanges)
{
    SpeedFieldSettings stored;
    SpeedFieldSettings bounded;
    bounded.minValue = 0;
    bounded.maxValue = 420;
    SpeedFieldSettings still;
    still.increment = 0;
    struct Row {
        const SpeedFieldSettings &settings;
        const char *text;
        StepDirection direction;
        std::optional<std::string> written; // nothing: the text stays, no change event
    };
    // Traced: "" reads 0 and steps to -20; 2147483647 + 20 wraps to -2147483629; with bounds
    // 0..420, 440 clamps to "420"; with increment 0, "400" stays but "+400" is rewritten as "400".
    const Row rows[] = {
        {stored, "0400", StepDirection::Up, "420"},
        {stored, "", StepDirection::Down, "-20"},
        {stored, "2147483647", StepDirection::Up, "-2147483629"},
        // Clamped back to the text already shown: nothing is written.
        {bounded, "420", StepDirection::Up, std::nullopt},
        // The same number in another spelling is still rewritten.
        {bounded, "0420", StepDirection::Up, "420"},
        {still, "400", StepDirection::Up, std::nullopt},
        {still, "+400", StepDirection::Up, "400"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        // Each row copies its settings in and sets its text, then clears the records so only the
        // step's own write and change are checked.
        field.settings() = row.settings;
        field.textEdited(row.text);
        written.clear();
        changes.clear();
        field.step(row.direction);
        EXPECT_EQ(field.text(), row.written.value_or(row.text));
        EXPECT_EQ(written, row.written ? std::vector<std::string>{*row.written} : std::vector<std::string>{});
        EXPECT_EQ(changes.size(), row.written ? 1u : 0u);
    }
}

TEST_F(FieldFixture, ChangeErrorsGoToTheReportFromEventsAndEscapeFromSetValue)
{
    // A handler that throws: from textEdited and from the step's write the error goes to the
    // report, two in all, while setValue lets it escape to the caller.
    field.setOnChange([] { throw TimerRefused(); });
    field.textEdited("4");
    field.keyPress(Key::up, U"", false);
    // The up step from 4 wrote 24 even though its change event threw.
    EXPECT_EQ(field.text(), "24");
    EXPECT_EQ(reports.size(), 2u);
    EXPECT_THROW(field.setValue(7), TimerRefused);
    EXPECT_EQ(field.text(), "7"); // the text already shows the new number
}
