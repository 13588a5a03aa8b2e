#include "schematic/busdrawing.h"

#include "schematic/glyphs.h"
#include "schematic/raster.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace lab3 {

namespace {

constexpr Size kBusPictureSize{152, 497};
constexpr int kWireThickness = 3;

// A horizontal wire by its centre row; the arrowheads sit on its ends.
struct HorizontalWire {
    int centreRow;
    int firstColumn;
    int lastColumn;
    std::optional<int> leftTipColumn;
    std::optional<int> rightTipColumn;
};

constexpr std::array kHorizontalWires{
    HorizontalWire{26, 1, 148, 0, 149},               // data bus, PPI "D"
    HorizontalWire{63, 2, 148, 1, 149},               // control bus, PPI "WR"
    HorizontalWire{85, 127, 148, std::nullopt, 149},  // tap of the CB branch, PPI "RD"
    HorizontalWire{135, 0, 148, std::nullopt, 149},   // address bus, PPI "A1"
    HorizontalWire{157, 107, 148, std::nullopt, 149}, // tap of the AB branch, PPI "A0"
    HorizontalWire{218, 72, 147, std::nullopt, 148},  // upper decoder output, PPI "CS1"
    HorizontalWire{285, 91, 148, std::nullopt, 149},  // foot of the DB branch, PT "D"
    HorizontalWire{323, 127, 148, std::nullopt, 149}, // tap of the CB branch, PT "WR"
    HorizontalWire{345, 127, 148, std::nullopt, 149}, // foot of the CB branch, PT "RD"
    HorizontalWire{397, 107, 148, std::nullopt, 149}, // tap of the AB branch, PT "A1"
    HorizontalWire{419, 107, 148, std::nullopt, 149}, // foot of the AB branch, PT "A0"
    HorizontalWire{450, 72, 147, std::nullopt, 148},  // lower decoder output, PT "CS2"
};

// A vertical wire by its centre column; its bottom is flush with the foot
// (or decoder input) into which it turns.
struct VerticalWire {
    int centreColumn;
    int firstRow;
    int lastRow;
};

constexpr std::array kVerticalWires{
    VerticalWire{91, 26, 286},   // DB branch
    VerticalWire{107, 135, 420}, // AB branch
    VerticalWire{127, 63, 346},  // CB branch
    VerticalWire{16, 135, 486},  // address feed
};

// Where a branch leaves a bus or a tap leaves a branch.
constexpr std::array kJunctionDots{
    Point{91, 26},   Point{127, 63},  Point{16, 135},  Point{107, 135},
    Point{127, 85},  Point{107, 157}, Point{127, 323}, Point{107, 397},
};

// Junction dot: a 5 x 5 core with a 3-pixel cap above and below, so its
// corners are cut.
constexpr int kDotCoreHalf = 2;
constexpr int kDotCapHalfWidth = 1;
constexpr int kDotHalfHeight = 3;

struct Word {
    std::string_view text;
    Point at;
};

// Bus names, each above its bus.
constexpr std::array kBusWords{
    Word{"DB", {67, 14}},
    Word{"CB", {66, 51}},
    Word{"AB", {66, 123}},
};

constexpr int kDecoderInputs = 6;
constexpr std::array<std::string_view, kDecoderInputs> kInputNames{"A2", "A3", "A4", "A5", "A6", "A7"};

constexpr int kBoxLeft = 43;
constexpr int kBoxRight = 71;
constexpr int kBoxTopHighlightRight = 46; // the top edge is lit only this far
constexpr int kInputFirstColumn = 16;     // leaves the address feed
constexpr int kInputLastColumn = 39;
constexpr int kInputTipColumn = 40;
constexpr int kInputNameColumn = 21;

struct Decoder {
    int boxTop;
    int boxBottom;
    Point label;
    std::array<int, kDecoderInputs> inputCentreRows;
    std::array<int, kDecoderInputs> inputNameTopRows;
};

constexpr std::array kDecoders{
    Decoder{169, 257, {51, 180}, {175, 189, 204, 220, 236, 253}, {164, 179, 193, 210, 226, 242}}, // PPI "CS1"
    Decoder{401, 489, {51, 412}, {407, 421, 436, 452, 468, 485}, {396, 411, 425, 442, 458, 474}}, // PT "CS2"
};

void drawHorizontalWire(Raster &raster, const HorizontalWire &wire, Rgb ink)
{
    raster.fillWire(rowRun(wire.centreRow, wire.firstColumn, wire.lastColumn), kWireThickness, ink);
    if (wire.leftTipColumn)
        raster.drawArrowhead({*wire.leftTipColumn, wire.centreRow}, Pointing::left, ink);
    if (wire.rightTipColumn)
        raster.drawArrowhead({*wire.rightTipColumn, wire.centreRow}, Pointing::right, ink);
}

void drawJunctionDot(Raster &raster, Point centre, Rgb ink)
{
    raster.fillBlock(centre.x - kDotCoreHalf, centre.y - kDotCoreHalf,
                     centre.x + kDotCoreHalf, centre.y + kDotCoreHalf, ink);
    raster.fillBlock(centre.x - kDotCapHalfWidth, centre.y - kDotHalfHeight,
                     centre.x + kDotCapHalfWidth, centre.y + kDotHalfHeight, ink);
}

// A raised box: lit on the left and along the start of its top edge,
// shaded on the right and at the bottom.
void drawDecoderBox(Raster &raster, const Decoder &decoder, const SchematicColours &colours)
{
    const int top = decoder.boxTop;
    const int bottom = decoder.boxBottom;
    raster.fillBlock(kBoxLeft, top, kBoxRight, bottom, colours.boxFace);
    raster.fillRun(columnRun(kBoxLeft, top, bottom - 1), colours.boxHighlight);
    raster.fillRun(rowRun(top, kBoxLeft, kBoxTopHighlightRight), colours.boxHighlight);
    raster.fillRun(columnRun(kBoxRight, top, bottom), colours.boxShadow);
    raster.fillRun(rowRun(bottom, kBoxLeft, kBoxRight), colours.boxShadow);
    drawWord(raster, "DC", decoder.label, colours.lettering);
}

void drawInputNames(Raster &raster, const Decoder &decoder, Rgb lettering)
{
    for (std::size_t i = 0; i < kDecoderInputs; ++i)
        drawWord(raster, kInputNames[i], {kInputNameColumn, decoder.inputNameTopRows[i]}, lettering);
}

void drawInputWires(Raster &raster, const Decoder &decoder, Rgb ink)
{
    for (int centreRow : decoder.inputCentreRows)
        drawHorizontalWire(raster,
                           {centreRow, kInputFirstColumn, kInputLastColumn, std::nullopt, kInputTipColumn},
                           ink);
}

} // namespace

PixelBuffer drawBusPicture(const SchematicColours &colours, Rgb ink)
{
    Raster raster(kBusPictureSize, colours.background);
    for (const Decoder &decoder : kDecoders)
        drawDecoderBox(raster, decoder, colours);

    for (const Word &word : kBusWords)
        drawWord(raster, word.text, word.at, colours.lettering);
    for (const Decoder &decoder : kDecoders)
        drawInputNames(raster, decoder, colours.lettering);

    // The ink touches neither boxes nor lettering, so its order is free.
    for (const Decoder &decoder : kDecoders)
        drawInputWires(raster, decoder, ink);
    for (const HorizontalWire &wire : kHorizontalWires)
        drawHorizontalWire(raster, wire, ink);
    for (const VerticalWire &wire : kVerticalWires)
        raster.fillWire(columnRun(wire.centreColumn, wire.firstRow, wire.lastRow), kWireThickness, ink);
    for (Point dot : kJunctionDots)
        drawJunctionDot(raster, dot, ink);
    return std::move(raster).take();
}

} // namespace lab3
