#pragma once

#include <QPoint>
#include <QRgb>

#include <string_view>

namespace lab3 {

class Raster;

// Sets a word of the bus picture's lettering: its glyphs left to right with
// one blank column between their ink boxes. `at` is the top-left pixel of
// the first glyph's ink box.
void drawWord(Raster &raster, std::string_view word, QPoint at, QRgb colour);

} // namespace lab3
