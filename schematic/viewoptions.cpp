/*
 * Looks up palettes by name, parses zoom factors from text, and builds the phrases a message uses
 * to offer the accepted values. The lookup, the listing and the span all read one constant table,
 * in its order.
 */
#include "schematic/viewoptions.h"

#include <algorithm>
#include <charconv>

namespace lab3 {
namespace {

constexpr NamedPalette kPalettes[] = {
    {"default", kSchematicColours},
    {"safe", kColourSafeColours},
};

} // namespace

std::span<const NamedPalette> palettes() { return kPalettes; }

const NamedPalette *paletteNamed(std::string_view name)
{
    const auto it = std::find_if(std::begin(kPalettes), std::end(kPalettes),
                                 [name](const NamedPalette &palette) { return palette.name == name; });
    // An unknown name gives null rather than a fallback palette.
    return it == std::end(kPalettes) ? nullptr : &*it;
}

std::string paletteChoices()
{
    std::string choices;
    for (std::size_t i = 0; i < std::size(kPalettes); ++i) {
        if (i > 0)
            choices += i + 1 == std::size(kPalettes) ? " or " : ", ";
        choices += '\'';
        choices += kPalettes[i].name;
        choices += '\'';
    }
    return choices;
}

std::optional<int> zoomNamed(std::string_view text)
{
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int zoom = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), zoom);
    // from_chars reports an error for digit runs too long for an int. Leading zeros pass, so "03"
    // gives 3, while "07" fails the range check.
    if (error != std::errc() || end != text.data() + text.size() || zoom < kMinZoom || zoom > kMaxZoom)
        return std::nullopt;
    return zoom;
}

std::string zoomChoices()
{
    std::string choices("a whole number from ");
    choices.append(std::to_string(kMinZoom)).append(" to ").append(std::to_string(kMaxZoom));
    return choices;
}

} // namespace lab3
