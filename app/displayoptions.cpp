/*
 * Reads the --zoom and --palette options out of an argument list by hand, without any toolkit, and
 * returns either the options or an English error line. Every other argument is skipped.
 */
#include "app/displayoptions.h"

#include <charconv>
#include <optional>

namespace lab3 {
namespace {

constexpr std::string_view kZoom = "--zoom";
constexpr std::string_view kPalette = "--palette";

struct PaletteName {
    std::string_view name;
    DisplayOptions::Palette palette;
};
// The names as the user types them; the lookup is a linear search, and the first match wins.
constexpr PaletteName kPaletteNames[] = {
    {"default", DisplayOptions::Palette::standard},
    {"safe", DisplayOptions::Palette::safe},
};

std::optional<int> zoomFrom(std::string_view text)
{
    int zoom = 0;
    // The whole text must be a plain decimal number. from_chars stops at the first non-digit, so
    // '2x' leaves end short and fails; an empty text or '+2' fails outright; '5' parses but is out
    // of range.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), zoom);
    if (error != std::errc() || end != text.data() + text.size() || zoom < DisplayOptions::kMinZoom
        || zoom > DisplayOptions::kMaxZoom)
        return std::nullopt;
    return zoom;
}

std::optional<DisplayOptions::Palette> paletteFrom(std::string_view text)
{
    for (const PaletteName &entry : kPaletteNames)
        if (entry.name == text)
            return entry.palette;
    return std::nullopt;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

} // namespace

std::variant<DisplayOptions, std::string> parseDisplayOptions(std::span<const std::string_view> arguments)
{
    DisplayOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view option = arguments[i];
        std::optional<std::string_view> value;
        // Only the first '=' splits: '--zoom=3' gives option '--zoom' and value '3', while
        // '--zoom=' gives an empty value, which the checks then refuse.
        if (const auto equals = option.find('='); equals != std::string_view::npos) {
            value = option.substr(equals + 1);
            option = option.substr(0, equals);
        }
        if (option != kZoom && option != kPalette)
            continue; // not ours: ignored
        if (!value) {
            if (i + 1 == arguments.size())
                return std::string(option) + " needs a value";
            // The next argument is taken as the value whatever it looks like, so '--zoom
            // --palette' reads '--palette' as the zoom and fails on it.
            value = arguments[++i];
        }
        if (option == kZoom) {
            const auto zoom = zoomFrom(*value);
            if (!zoom)
                return "--zoom takes a whole number from 1 to 4, not " + quoted(*value);
            options.zoom = *zoom;
        } else {
            const auto palette = paletteFrom(*value);
            if (!palette)
                return "--palette takes 'default' or 'safe', not " + quoted(*value);
            options.palette = *palette;
        }
    }
    return options;
}

} // namespace lab3
