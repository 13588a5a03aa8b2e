#pragma once

#include "schematic/colours.h"
#include "schematic/geometry.h"

#include <string_view>

namespace lab3 {

class Raster;

// Sets a word of the bus picture's lettering: its glyphs left to right with
// one blank column between their ink boxes. `at` is the top-left pixel of
// the first glyph's ink box.
void drawWord(Raster &raster, std::string_view word, Point at, Rgb colour);

} // namespace lab3
