#include "sim/speedtext.h"

#include <array>
#include <cstring>
#include <limits>

namespace lab3 {
namespace {

constexpr char kSpace = ' ';
constexpr char kPlus = '+';
constexpr char kMinus = '-';

// "0x" before the one-character forms, though none is a prefix of another.
constexpr std::array<std::string_view, 5> kHexPrefixes{"0x", "0X", "$", "x", "X"};

constexpr int kDecimalBase = 10;
constexpr int kHexBase = 16;
constexpr std::size_t kHexDigitsIn32Bits = 8;

// The largest magnitude a decimal text may have: that of INT32_MIN.
constexpr std::uint64_t kNegativeLimit =
    std::uint64_t{std::numeric_limits<std::int32_t>::max()} + 1;
constexpr std::uint64_t kPositiveLimit = std::numeric_limits<std::int32_t>::max();

constexpr char32_t kFirstPrintable = U' ';
constexpr char32_t kDelete = U'\x7F';
constexpr char32_t kEnter = U'\r';
constexpr char32_t kLineFeed = U'\n';

// The length of the run of `c` that opens the text, read a word at a time: a
// pasted text may hold megabytes of spaces or zeros before its digits.
std::size_t leadingRun(std::string_view text, char c)
{
    using Word = std::uint64_t;
    constexpr Word kEveryByte = 0x0101010101010101;
    const Word run = kEveryByte * static_cast<unsigned char>(c);
    std::size_t at = 0;
    for (Word word = 0; at + sizeof(Word) <= text.size(); at += sizeof(Word)) {
        std::memcpy(&word, text.data() + at, sizeof(Word));
        if (word != run)
            break;
    }
    while (at < text.size() && text[at] == c)
        ++at;
    return at;
}

// Digit value in the given base, or -1. ASCII only: any other byte is not a digit.
int digitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + kDecimalBase;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + kDecimalBase;
    return value < base ? value : -1;
}

std::optional<std::int32_t> parseHex(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    // Leading zeros are free; only the digits after them must fit in 32 bits.
    digits.remove_prefix(leadingRun(digits, '0'));
    std::uint32_t pattern = 0;
    std::size_t significant = 0;
    for (const char c : digits) {
        const int digit = digitValue(c, kHexBase);
        if (digit < 0)
            return std::nullopt;
        if (++significant > kHexDigitsIn32Bits)
            return std::nullopt;
        pattern = pattern * kHexBase + static_cast<std::uint32_t>(digit);
    }
    // Modular conversion (C++20): 80000000 and above read as negative.
    return static_cast<std::int32_t>(pattern);
}

std::optional<std::int32_t> parseDecimal(std::string_view digits, bool negative)
{
    if (digits.empty())
        return std::nullopt;
    const std::uint64_t limit = negative ? kNegativeLimit : kPositiveLimit;
    digits.remove_prefix(leadingRun(digits, '0'));
    std::uint64_t magnitude = 0;
    for (const char c : digits) {
        const int digit = digitValue(c, kDecimalBase);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * kDecimalBase + static_cast<std::uint64_t>(digit);
        // Checked per digit, so any number of digits cannot overflow the 64 bits.
        if (magnitude > limit)
            return std::nullopt;
    }
    const auto signedMagnitude = static_cast<std::int64_t>(magnitude);
    return static_cast<std::int32_t>(negative ? -signedMagnitude : signedMagnitude);
}

} // namespace

std::optional<std::int32_t> parseSpeedText(std::string_view text)
{
    text.remove_prefix(leadingRun(text, kSpace));
    if (text.empty())
        return std::nullopt;

    for (const std::string_view prefix : kHexPrefixes) {
        if (text.starts_with(prefix))
            return parseHex(text.substr(prefix.size()));
    }
    if (text.front() == kPlus || text.front() == kMinus)
        return parseDecimal(text.substr(1), text.front() == kMinus);
    return parseDecimal(text, false);
}

std::int32_t boundCheck(std::int32_t value, const SpeedFieldSettings &settings)
{
    if (settings.minValue == settings.maxValue)
        return value;
    if (value < settings.minValue)
        return settings.minValue;
    if (value > settings.maxValue)
        return settings.maxValue;
    return value;
}

std::int32_t readValue(std::string_view text, const SpeedFieldSettings &settings)
{
    return boundCheck(parseSpeedText(text).value_or(settings.minValue), settings);
}

ValueRange valueRange(const SpeedFieldSettings &settings)
{
    if (settings.minValue == settings.maxValue)
        return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    return {settings.minValue, settings.maxValue};
}

std::string formatSpeed(std::int32_t value)
{
    return std::to_string(value);
}

std::int32_t stepValue(std::string_view text, StepDirection direction,
                       const SpeedFieldSettings &settings)
{
    // Unsigned arithmetic wraps by definition; the conversion back is modular.
    const auto current = static_cast<std::uint32_t>(readValue(text, settings));
    const auto increment = static_cast<std::uint32_t>(settings.increment);
    const std::uint32_t next =
        direction == StepDirection::Up ? current + increment : current - increment;
    return boundCheck(static_cast<std::int32_t>(next), settings);
}

bool acceptsTypedChar(char32_t ch, char32_t decimalSeparator)
{
    if (ch >= U'0' && ch <= U'9')
        return true;
    if (ch == U'+' || ch == U'-' || ch == decimalSeparator)
        return true;
    const bool control = ch < kFirstPrintable || ch == kDelete;
    return control && ch != kEnter && ch != kLineFeed;
}

std::uint32_t toInterval(std::int32_t value)
{
    return static_cast<std::uint32_t>(value);
}

} // namespace lab3
