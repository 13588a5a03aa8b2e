/*
 * Tests the pure functions the speed field is built on, each against tables of worked cases.
 * parseSpeedText turns a text into an optional 32-bit number; readValue adds the rule that
 * unreadable text gives MinValue and clamps only when the bounds differ; valueRange gives the
 * range those reads can reach. formatSpeed writes a number back as plain decimal and stepValue
 * reads, adds or subtracts the increment with wrap-around, then clamps. acceptsTypedChar is the
 * per-key filter and toInterval hands a number to a timer as its unsigned bit pattern.
 */
#include "sim/speedtext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace lab3 {
namespace {

using namespace std::string_view_literals;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// ---- text to number ------------------------------------------------------

struct ParseCase {
    std::string_view text;
    std::optional<std::int32_t> expected;
};

// Google Test calls this to print a case in failure messages; bytes below 0x20 and from 0x7F up
// are written as \x hex, so tabs, embedded NULs and multi-byte sequences stay visible, and
// std::dec is restored after each one.
void PrintTo(const ParseCase &c, std::ostream *os)
{
    *os << '"';
    for (const char ch : c.text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte >= 0x7F)
            *os << "\\x" << std::hex << int{byte} << std::dec;
        else
            *os << ch;
    }
    *os << '"';
}

// The decimal rules these rows show: any number of leading spaces, but no tab, newline or no-break
// space; one optional sign; ASCII digits only; nothing after them, not even a NUL, which the sv
// literal keeps in the view. The value must fit a signed 32-bit number whatever the leading zeros.
// Hex takes $, 0x, 0X, x or X, no sign, and up to 0xFFFFFFFF read unsigned and then reinterpreted,
// so $80000000 is kMin and 0xffffffec is -20, while $100000000 fails.
const ParseCase kParseCases[] = {
    // Plain decimal and the forms that read the same.
    {"400", 400},
    {"0400", 400},
    {"+400", 400},
    {" 400", 400},
    {"   400", 400},
    {" +400", 400},
    {" -20", -20},
    {"0", 0},
    {"-0", 0},
    {"+0", 0},
    {"-20", -20},
    // Nothing may follow the digits; only the space may precede them.
    {"400 ", std::nullopt},
    {"\t400", std::nullopt},
    {"\n400", std::nullopt},
    {"400\n", std::nullopt},
    {"4 00", std::nullopt},
    {"+ 400", std::nullopt},
    {"\xC2\xA0" "400", std::nullopt},  // no-break space
    {"400\0"sv, std::nullopt},
    // Empty, lone signs, stray characters.
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"-", std::nullopt},
    {"+", std::nullopt},
    {"--5", std::nullopt},
    {"+-5", std::nullopt},
    {"-+5", std::nullopt},
    {"4-0", std::nullopt},
    {"1+", std::nullopt},
    {"1.5", std::nullopt},
    {"1,5", std::nullopt},
    {"1e3", std::nullopt},
    {"abc", std::nullopt},
    {"400ms", std::nullopt},
    {"\xD9\xA4", std::nullopt},          // Arabic-Indic digit four
    {"\xEF\xBC\x94\xEF\xBC\x90\xEF\xBC\x90", std::nullopt},  // full-width 400
    // The signed 32-bit range, with any number of leading zeros.
    {"2147483647", kMax},
    {"+2147483647", kMax},
    {"000000000000002147483647", kMax},
    {"2147483648", std::nullopt},
    {"-2147483648", kMin},
    {"-000000000002147483648", kMin},
    {"-2147483649", std::nullopt},
    {"4294967296", std::nullopt},
    {"99999999999999999999999999999999", std::nullopt},
    {"-99999999999999999999999999999999", std::nullopt},
    {"00000000000000000000000000000000000000000", 0},
    // Hexadecimal, unsigned, any prefix, either case of digit.
    {"$190", 400},
    {"0x190", 400},
    {"0X190", 400},
    {"x190", 400},
    {"X190", 400},
    {" $190", 400},
    {"$ff", 255},
    {"$aBc", 0xABC},
    {"$7FFFFFFF", kMax},
    {"$80000000", kMin},
    {"$FFFFFFFF", -1},
    {"0xffffffec", -20},
    {"$000000001", 1},
    {"$0000000000FFFFFFFF", -1},
    {"$100000000", std::nullopt},
    {"$", std::nullopt},
    {"0x", std::nullopt},
    {"x", std::nullopt},
    {"$190 ", std::nullopt},
    {"$ 190", std::nullopt},
    {"$G", std::nullopt},
    {"-$190", std::nullopt},
    {"+0x10", std::nullopt},
    {"0x-10", std::nullopt},
    {"0x+10", std::nullopt},
    {"00x10", std::nullopt},
    {"0$10", std::nullopt},
    {"$$10", std::nullopt},
    {"0x0x10", std::nullopt},
    {"#190", std::nullopt},
    {"0b101", std::nullopt},
    {"190h", std::nullopt},
};

// Each row of kParseCases runs as its own test, named through PrintTo above.
class ParseSpeedText : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseSpeedText, ReadsAsTheFieldDoes)
{
    EXPECT_EQ(parseSpeedText(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseSpeedText, testing::ValuesIn(kParseCases));

// ---- Value: unreadable text and the bound check -------------------------

TEST(SpeedFieldSettings, StartWithTheStoredLayout)
{
    // A default settings object has no bounds, because MinValue equals MaxValue, and steps by 20.
    const SpeedFieldSettings settings;
    EXPECT_EQ(settings.increment, 20);
    EXPECT_EQ(settings.minValue, 0);
    EXPECT_EQ(settings.maxValue, 0);
    EXPECT_EQ(formatSpeed(SpeedFieldSettings::kInitialValue), "400");
}

struct ReadCase {
    std::string_view text;
    std::int32_t withStoredSettings;  // MinValue 0 = MaxValue 0: no bounds
    std::int32_t withBounds;          // MinValue 100, MaxValue 1000
};

// Worked rows: "1001" stays 1001 unbounded but is clamped to 1000; "-20" and "$FFFFFFFF" (read as
// -1) are both clamped up to 100 with bounds.
const ReadCase kReadCases[] = {
    {"400", 400, 400},
    {"", 0, 100},          // unreadable yields MinValue
    {"-", 0, 100},
    {"1.5", 0, 100},
    {"-20", -20, 100},
    {"50", 50, 100},
    {"100", 100, 100},
    {"1000", 1000, 1000},
    {"1001", 1001, 1000},
    {"2147483647", kMax, 1000},
    {"-2147483648", kMin, 100},
    {"$FFFFFFFF", -1, 100},
};

TEST(ReadValue, UnreadableYieldsMinValueAndBoundsApplyOnlyWhenTheyDiffer)
{
    const SpeedFieldSettings stored;
    SpeedFieldSettings bounded;
    bounded.minValue = 100;
    bounded.maxValue = 1000;
    for (const ReadCase &c : kReadCases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(readValue(c.text, stored), c.withStoredSettings);
        EXPECT_EQ(readValue(c.text, bounded), c.withBounds);
    }
}

// Bounds of 500 and 500 clamp nothing, so 20 and 9000 pass unchanged, yet unreadable text still
// gives MinValue, 500 here.
TEST(ReadValue, EqualNonZeroBoundsStillMeanNoBounds)
{
    SpeedFieldSettings settings;
    settings.minValue = 500;
    settings.maxValue = 500;
    EXPECT_EQ(readValue("20", settings), 20);
    EXPECT_EQ(readValue("9000", settings), 9000);
    EXPECT_EQ(readValue("", settings), 500);
}

// The range told to assistive tools holds every number the field can read,
// and its ends are reached.
TEST(ValueRange, IsTheBoundsOrTheWholeRangeWithoutThem)
{
    SpeedFieldSettings bounded;
    bounded.minValue = 100;
    bounded.maxValue = 1000;
    SpeedFieldSettings equal;
    equal.minValue = 500;
    equal.maxValue = 500;
    struct RangeCase {
        const char *what;
        SpeedFieldSettings settings;
        std::int32_t lowest;
        std::int32_t highest;
    };
    // With equal bounds the range is still the whole int32 range, and the reads below, including
    // the 500 that an empty text gives, fall inside it.
    for (const RangeCase &c : {RangeCase{"stored", SpeedFieldSettings{}, kMin, kMax},
                               RangeCase{"bounded", bounded, 100, 1000}, RangeCase{"equal", equal, kMin, kMax}}) {
        SCOPED_TRACE(c.what);
        const ValueRange range = valueRange(c.settings);
        EXPECT_EQ(range.lowest, c.lowest);
        EXPECT_EQ(range.highest, c.highest);
        for (const ReadCase &read : kReadCases) {
            const std::int32_t value = readValue(read.text, c.settings);
            EXPECT_GE(value, range.lowest) << read.text;
            EXPECT_LE(value, range.highest) << read.text;
        }
        // The extreme texts reach the range's ends: with bounds 100 to 1000, kMin clamps up to 100
        // and kMax down to 1000.
        EXPECT_EQ(readValue("-2147483648", c.settings), range.lowest);
        EXPECT_EQ(readValue("2147483647", c.settings), range.highest);
    }
}

// ---- number to text -----------------------------------------------------

TEST(FormatSpeed, WritesPlainDecimal)
{
    // Plain form means no leading zeros and no plus sign, only a minus for negatives.
    const struct {
        std::int32_t value;
        std::string_view text;
    } cases[] = {
        {0, "0"}, {400, "400"}, {420, "420"}, {-20, "-20"}, {1000000, "1000000"},
        {kMax, "2147483647"}, {kMin, "-2147483648"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatSpeed(c.value), c.text);
}

// kMin and kMin + 1 check that the most negative numbers read back without overflowing.
TEST(FormatSpeed, ReadsBackAsTheSameNumber)
{
    for (const std::int32_t value : {0, 1, -1, 400, -20, 65535, kMax, kMin, kMin + 1})
        EXPECT_EQ(parseSpeedText(formatSpeed(value)), value) << value;
}

// ---- steps ----------------------------------------------------------------

// The stored settings set no bounds (MinValue equals MaxValue); the bounded
// ones clamp.
const SpeedFieldSettings stored;
// Filled by a lambda called at once, so the object can stay const with bounds set.
const SpeedFieldSettings bounded = [] {
    SpeedFieldSettings settings;
    settings.minValue = 100;
    settings.maxValue = 1000;
    return settings;
}();

// settings refers to stored or bounded, both namespace-scope objects that outlive the table.
struct StepCase {
    const SpeedFieldSettings &settings;
    std::string_view text;
    StepDirection direction;
    std::int32_t expected;
};

// Worked rows: "400 " is unreadable, reads as 0 and steps down to -20. 2147483647 + 20 wraps to
// kMin + 19, and 2147483640 + 20 = 2^31 + 12 wraps to kMin + 12. Bounded, "5000" reads as 1000
// before 20 is taken off, giving 980, and 100 - 20 = 80 is clamped back to 100.
const StepCase kSteps[] = {
    // Without bounds: the increment added or subtracted.
    {stored, "400", StepDirection::Up, 420},
    {stored, "400", StepDirection::Down, 380},
    {stored, "0400", StepDirection::Up, 420},
    {stored, "+400", StepDirection::Down, 380},
    {stored, "$190", StepDirection::Up, 420},
    {stored, "", StepDirection::Up, 20},
    {stored, "", StepDirection::Down, -20},
    {stored, "-", StepDirection::Up, 20},
    {stored, "400 ", StepDirection::Down, -20},
    {stored, "0", StepDirection::Down, -20},
    {stored, "-20", StepDirection::Down, -40},
    {stored, "-10", StepDirection::Up, 10},
    // The ends of the range wrap around.
    {stored, "2147483647", StepDirection::Up, kMin + 19},
    {stored, "2147483640", StepDirection::Up, kMin + 12},
    {stored, "-2147483648", StepDirection::Down, kMax - 19},
    {stored, "2147483647", StepDirection::Down, kMax - 20},
    // With bounds: clamped.
    {bounded, "990", StepDirection::Up, 1000},
    {bounded, "1000", StepDirection::Up, 1000},
    {bounded, "5000", StepDirection::Down, 980}, // read as 1000 first
    {bounded, "110", StepDirection::Down, 100},
    {bounded, "", StepDirection::Up, 120}, // unreadable starts at MinValue
    {bounded, "", StepDirection::Down, 100},
};

TEST(StepValue, AddsOrSubtractsTheIncrementThenTheBoundCheck)
{
    for (const StepCase &c : kSteps) {
        // Rows are told apart by the settings' address, since only bounded rows point at bounded.
        SCOPED_TRACE(std::string(c.text) + (&c.settings == &bounded ? " (bounded)" : ""));
        EXPECT_EQ(stepValue(c.text, c.direction, c.settings), c.expected);
    }
}

TEST(StepValue, UsesTheIncrementFromTheSettings)
{
    SpeedFieldSettings settings;
    settings.increment = 7;
    EXPECT_EQ(stepValue("400", StepDirection::Up, settings), 407);
    EXPECT_EQ(stepValue("400", StepDirection::Down, settings), 393);
}

// ---- typing filter --------------------------------------------------------

TEST(AcceptsTypedChar, LetsDigitsSignsAndTheSeparatorThrough)
{
    for (char32_t digit = U'0'; digit <= U'9'; ++digit)
        EXPECT_TRUE(acceptsTypedChar(digit, kFallbackDecimalSeparator)) << char(digit);
    EXPECT_TRUE(acceptsTypedChar(U'+', kFallbackDecimalSeparator));
    EXPECT_TRUE(acceptsTypedChar(U'-', kFallbackDecimalSeparator));
}

TEST(AcceptsTypedChar, FollowsTheRegionalDecimalSeparator)
{
    const struct {
        char32_t ch;
        char32_t separator;
        bool accepted;
    } cases[] = {
        {U'.', U'.', true},
        {U',', U'.', false},
        {U',', U',', true},
        {U'.', U',', false},
        {U'\u066B', U'\u066B', true},  // Arabic decimal separator
        {U'\u066B', U'.', false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(acceptsTypedChar(c.ch, c.separator), c.accepted)
            << std::hex << std::uint32_t{c.ch} << " with " << std::uint32_t{c.separator};
}

// Every control character below the space passes except CR and LF, the codes Enter can send; 0x7F
// passes too.
TEST(AcceptsTypedChar, LetsControlCharactersButEnterThrough)
{
    for (char32_t ch = 0; ch < U' '; ++ch) {
        const bool enter = ch == U'\r' || ch == U'\n';
        EXPECT_EQ(acceptsTypedChar(ch, kFallbackDecimalSeparator), !enter)
            << "control " << std::uint32_t{ch};
    }
    EXPECT_TRUE(acceptsTypedChar(U'\x7F', kFallbackDecimalSeparator));  // Ctrl+Backspace
}

// The filter refuses x, X and $, and the comma under the fallback separator, though parseSpeedText
// reads hex forms.
TEST(AcceptsTypedChar, RefusesEverythingElse)
{
    const char32_t refused[] = {
        U' ', U'a', U'z', U'A', U'x', U'X', U'$', U'e', U'#', U'*', U'/', U'=', U'~', U',',
        U'\u00A0',   // no-break space
        U'\u0085',   // a C1 control, not one the field knows
        U'\u0660',   // Arabic-Indic digit zero
        U'\uFF10',   // full-width digit zero
        U'\u2212',   // minus sign
        U'\u0436',   // Cyrillic letter
        U'\U0001F600',
    };
    for (const char32_t ch : refused)
        EXPECT_FALSE(acceptsTypedChar(ch, kFallbackDecimalSeparator))
            << std::hex << std::uint32_t{ch};
}

// ---- interval -------------------------------------------------------------

TEST(ToInterval, HandsOverTheBitPattern)
{
    constexpr std::uint64_t kTwoTo32 = std::uint64_t{1} << 32;
    const std::int32_t values[] = {0, 400, kMax, -20, -1, kMin};
    for (const std::int32_t value : values) {
        // A negative value v maps to 2^32 - |v|, its unsigned 32-bit pattern: -20 gives 4294967276
        // and kMin gives 2^31.
        const std::uint64_t expected =
            value < 0 ? kTwoTo32 - static_cast<std::uint64_t>(-std::int64_t{value})
                      : static_cast<std::uint64_t>(value);
        EXPECT_EQ(toInterval(value), expected) << value;
    }
    EXPECT_EQ(toInterval(kMin), std::uint32_t{1} << 31);
}

} // namespace
} // namespace lab3
