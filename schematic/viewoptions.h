#pragma once

#include "schematic/colours.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lab3 {

// How a user may ask a face to show the schematic, by the names the
// desktop's options and the page's address share.

// The schematic's colours as designed ("default"), or the colour-vision-safe
// pair in place of the green and the red ("safe").
struct NamedPalette {
    std::string_view name;
    const SchematicColours &colours;
};
// The designed one first.
std::span<const NamedPalette> palettes();
const NamedPalette *paletteNamed(std::string_view name);
// The names as a message offers them: "'default' or 'safe'".
std::string paletteChoices();

// The whole window N times larger, every pixel a whole number of pixels.
inline constexpr int kMinZoom = 1;
inline constexpr int kMaxZoom = 4;
// Decimal digits alone, no sign and no space, naming a factor in that range.
std::optional<int> zoomNamed(std::string_view text);
// The factors as a message offers them: "a whole number from 1 to 4".
std::string zoomChoices();

} // namespace lab3
