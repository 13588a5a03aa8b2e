#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lab3 {

// The speed field keeps only its text; every read converts it anew. These are
// the field's rules for that text, free of any widget.

// The field's stored settings. MinValue equal to MaxValue means "no bounds".
struct SpeedFieldSettings {
    static constexpr std::int32_t kInitialValue = 400;
    static constexpr std::int32_t kIncrement = 20;
    static constexpr std::int32_t kMinValue = 0;
    static constexpr std::int32_t kMaxValue = 0;

    std::int32_t increment = kIncrement;
    std::int32_t minValue = kMinValue;
    std::int32_t maxValue = kMaxValue;
};

enum class StepDirection { Up, Down };

// Typed into the field when the regional settings name no decimal separator.
inline constexpr char32_t kFallbackDecimalSeparator = U'.';

// The number a UTF-8 text stands for, or nullopt when it is unreadable:
// leading spaces (U+0020 only), then either [+|-]decimal digits or, unsigned,
// "$", "x", "X", "0x" or "0X" followed by hex digits, and nothing after.
// Decimal must fit in int32; hex must fit in 32 bits and is read as the
// signed pattern ($FFFFFFFF is -1).
std::optional<std::int32_t> parseSpeedText(std::string_view text);

// Clamps to [minValue, maxValue], but only when the two differ.
std::int32_t boundCheck(std::int32_t value, const SpeedFieldSettings &settings);

// The numbers the field can hold, as an assistive tool states its range: its
// bounds, or the whole int32 range when it has none.
struct ValueRange {
    std::int32_t lowest;
    std::int32_t highest;
};
ValueRange valueRange(const SpeedFieldSettings &settings);

// The field's Value: the text's number, or minValue when it is unreadable,
// after the bound check.
std::int32_t readValue(std::string_view text, const SpeedFieldSettings &settings);

// Plain decimal: "-" for negatives, no "+", no leading zeros, no separators.
std::string formatSpeed(std::int32_t value);

// The number one step makes from the text. Steps past the int32 range wrap
// around in two's complement (INT32_MAX up gives INT32_MIN), as plain 32-bit
// arithmetic does; nothing depends on the ends. The bound check follows.
std::int32_t stepValue(std::string_view text, StepDirection direction,
                       const SpeedFieldSettings &settings);

// The typing filter: digits, "+", "-", the decimal separator and control
// characters other than Enter (CR, and LF) get through; all else is refused.
bool acceptsTypedChar(char32_t ch, char32_t decimalSeparator);

// A timer interval from the field's number: its 32-bit pattern (-20 becomes
// 2^32 - 20).
std::uint32_t toInterval(std::int32_t value);

} // namespace lab3
