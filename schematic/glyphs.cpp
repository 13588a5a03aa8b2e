#include "schematic/glyphs.h"

#include "schematic/raster.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cstddef>
#include <system_error>

namespace lab3 {

namespace {

constexpr int kGlyphHeight = 8;
constexpr int kLetterSpacing = 1;  // blank columns between two glyphs

// One glyph: for each row, its inked columns counted from the left of the
// ink box, written as single columns and first-last spans.
struct Glyph {
    char character;
    int width;
    std::array<std::string_view, kGlyphHeight> rows;
};

constexpr std::array kGlyphs{
    Glyph{'A', 7, {"3", "2, 4", "2, 4", "2, 4", "1, 5", "1-5", "0, 6", "0, 6"}},
    Glyph{'B', 6, {"0-4", "0, 5", "0, 5", "0-5", "0, 5", "0, 5", "0, 5", "0-4"}},
    Glyph{'C', 6, {"2-4", "1, 5", "0", "0", "0", "0", "1, 5", "2-4"}},
    Glyph{'D', 6, {"0-3", "0, 4", "0, 5", "0, 5", "0, 5", "0, 5", "0, 4", "0-3"}},
    Glyph{'2', 5, {"1-3", "0, 4", "4", "4", "3", "2", "1", "0-4"}},
    Glyph{'3', 5, {"1-3", "0, 4", "4", "2-3", "4", "4", "0, 4", "1-3"}},
    Glyph{'4', 5, {"3", "2-3", "1, 3", "1, 3", "0, 3", "0-4", "3", "3"}},
    Glyph{'5', 5, {"1-4", "1", "0", "0-3", "4", "4", "0, 4", "1-3"}},
    Glyph{'6', 5, {"1-3", "0, 4", "0", "0-3", "0, 4", "0, 4", "0, 4", "1-3"}},
    Glyph{'7', 5, {"0-4", "3", "3", "2", "2", "1", "1", "1"}},
};

const Glyph &glyphFor(char character)
{
    const auto *glyph = std::find_if(kGlyphs.begin(), kGlyphs.end(),
                                     [character](const Glyph &g) { return g.character == character; });
    assert(glyph != kGlyphs.end());
    return *glyph;
}

// Reads the number at the front of text and drops it with what follows it.
int takeNumber(std::string_view &text)
{
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    assert(error == std::errc{});
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

// Inks the columns of one glyph row, e.g. "0, 5" or "1-5", from `left`.
void drawGlyphRow(Raster &raster, std::string_view columns, int left, int y, Rgb colour)
{
    while (!columns.empty()) {
        const int first = takeNumber(columns);
        int last = first;
        if (!columns.empty() && columns.front() == '-') {
            columns.remove_prefix(1);
            last = takeNumber(columns);
        }
        raster.fillRun(rowRun(y, left + first, left + last), colour);
        if (!columns.empty() && columns.front() == ',')
            columns.remove_prefix(1);
    }
}

} // namespace

void drawWord(Raster &raster, std::string_view word, Point at, Rgb colour)
{
    int left = at.x;
    for (char character : word) {
        const Glyph &glyph = glyphFor(character);
        for (int row = 0; row < kGlyphHeight; ++row)
            drawGlyphRow(raster, glyph.rows[static_cast<std::size_t>(row)], left, at.y + row, colour);
        left += glyph.width + kLetterSpacing;
    }
}

} // namespace lab3
