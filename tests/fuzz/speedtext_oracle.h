#pragma once

// A second, independent reading of the speed field's text, built on
// std::from_chars, and the checks that hold the field's rules against it.
// Shared by the fuzzer and by the corpus replay of the normal test run.

#include "sim/speedfield.h"
#include "sim/speedtext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace lab3::oracle {

inline bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

inline bool isAsciiHexDigit(char c)
{
    return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The whole of `digits` as a number of type T in the base, or nullopt.
template <typename T>
std::optional<T> wholeNumber(std::string_view digits, int base)
{
    T value{};
    const char *end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, value, base);
    if (error != std::errc{} || stop != end)
        return std::nullopt;
    return value;
}

inline std::optional<std::int32_t> referenceReading(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;

    constexpr std::array<std::string_view, 5> hexPrefixes{"$", "x", "X", "0x", "0X"};
    for (const std::string_view prefix : hexPrefixes) {
        if (!text.starts_with(prefix))
            continue;
        const std::string_view digits = text.substr(prefix.size());
        // from_chars would skip nothing, but check each byte to be sure.
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isAsciiHexDigit))
            return std::nullopt;
        const auto pattern = wholeNumber<std::uint32_t>(digits, 16);
        if (!pattern)
            return std::nullopt;
        return static_cast<std::int32_t>(*pattern);
    }

    // from_chars takes "-" but not "+"; a "+" is dropped only before a digit.
    std::string_view number = text;
    if (number.front() == '+')
        number.remove_prefix(1);
    const std::string_view digits = number.starts_with('-') && text.front() != '+'
                                        ? number.substr(1)
                                        : number;
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isAsciiDigit))
        return std::nullopt;
    return wholeNumber<std::int32_t>(number, 10);
}

// The value after one step, computed in 64 bits and brought back into int32.
inline std::int32_t referenceStep(std::int32_t value, std::int64_t delta)
{
    constexpr std::int64_t kSpan = std::int64_t{1} << 32;
    constexpr std::int64_t kHalf = std::int64_t{1} << 31;
    std::int64_t next = std::int64_t{value} + delta;
    if (next >= kHalf)
        next -= kSpan;
    if (next < -kHalf)
        next += kSpan;
    return static_cast<std::int32_t>(next);
}

inline std::string describe(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out + "\"";
}

inline std::string show(std::optional<std::int32_t> value)
{
    return value ? std::to_string(*value) : std::string("unreadable");
}

// Empty when the field's rules agree with the reference for this text;
// otherwise what disagreed.
inline std::string findMismatch(std::string_view text)
{
    const std::optional<std::int32_t> parsed = parseSpeedText(text);
    const std::optional<std::int32_t> expected = referenceReading(text);
    if (parsed != expected)
        return "parse " + describe(text) + ": got " + show(parsed) + ", reference " + show(expected);

    const SpeedFieldSettings stored;
    const std::int32_t value = expected.value_or(stored.minValue);
    if (readValue(text, stored) != value)
        return "readValue " + describe(text);

    SpeedFieldSettings bounded;
    bounded.minValue = -1000;
    bounded.maxValue = 1000;
    const std::int32_t clamped = std::clamp(expected.value_or(bounded.minValue),
                                            bounded.minValue, bounded.maxValue);
    if (readValue(text, bounded) != clamped)
        return "bounded readValue " + describe(text);

    const std::int32_t up = referenceStep(value, stored.increment);
    const std::int32_t down = referenceStep(value, -std::int64_t{stored.increment});
    if (stepValue(text, StepDirection::Up, stored) != up
        || stepValue(text, StepDirection::Down, stored) != down)
        return "step " + describe(text);

    // The written form is plain decimal and reads back as the same number.
    std::array<char, 16> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), up);
    const std::string plain(buffer.data(), written.ptr);
    if (formatSpeed(up) != plain || parseSpeedText(plain) != up)
        return "format " + std::to_string(up);
    // The field writes a step's text only when it differs from the text shown.
    std::optional<std::string> rewritten;
    SpeedField field([](const std::string &) {});
    field.textEdited(text);
    field.setWriteText([&rewritten](const std::string &written) { rewritten = written; });
    field.step(StepDirection::Up);
    if (rewritten != (plain == text ? std::nullopt : std::optional<std::string>(plain)))
        return "step text " + describe(text);

    const std::int64_t interval = value < 0 ? (std::int64_t{1} << 32) + value : value;
    if (std::int64_t{toInterval(value)} != interval)
        return "interval " + std::to_string(value);
    return {};
}

} // namespace lab3::oracle
