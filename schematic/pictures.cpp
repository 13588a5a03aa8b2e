/*
 * Draws each Picture from constant geometry tables onto a Raster filled with the background
 * colour, then hands the finished buffer back. Lamps are filled ellipses built from half-widths,
 * arrows are one wire with a head, and counter links are two open-rectangle wires, each with a
 * left-pointing head. Bus pictures go to drawBusPicture. The switch maps each picture to one of
 * these drawers and chooses the inks it uses.
 */
#include "schematic/pictures.h"

#include "schematic/busdrawing.h"
#include "schematic/raster.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace lab3 {

namespace {

// Object lamp: an ellipse centred on one pixel, given row by row as the
// half-width w(d) of rows centre - d and centre + d.
constexpr Size kLampSize{64, 56};
constexpr Point kLampCentre{32, 29};
// There are 23 entries, for d = 0 to 22, so ink covers rows 7 to 51. The widest rows span columns
// 7 to 57, and the last pair, w = 5, spans columns 27 to 37. For d = 0 the centre row is filled
// twice with the same pixels.
constexpr std::array kLampHalfWidths{25, 25, 25, 25, 25, 24, 24, 24, 23, 23, 22, 22,
                                     21, 20, 20, 19, 18, 16, 15, 13, 11, 9,  5};

// Readiness and control arrows: one wire with a head at one end.
constexpr Size kArrowSize{129, 11};
// The wire crosses all 129 columns of row 5; each tip lies on that row at one end.
constexpr Run kArrowWire = rowRun(5, 0, 128);
constexpr Point kReadinessTip{0, 5};
constexpr Point kControlTip{128, 5};

// Counter link: two wires, each a rectangle open to the left with a head
// on its upper (output) or lower (gate) end.
constexpr Size kCounterLinkSize{46, 184};

struct LinkWire {
    std::array<Run, 3> runs;
    Point tip;
};

// Output wire: row 181 from column 1 to 42, column 42 from row 4 to 181, and row 4 from 0 to 42,
// with its head at (0, 4). Gate wire: rows 25 and 152 from column 1 to 22, joined by column 22,
// with its head at (1, 152).
constexpr LinkWire kOutputWire{{rowRun(181, 1, 42), columnRun(42, 4, 181), rowRun(4, 0, 42)}, {0, 4}};
constexpr LinkWire kGateWire{{rowRun(25, 1, 22), columnRun(22, 25, 152), rowRun(152, 1, 22)}, {1, 152}};

PixelBuffer drawLamp(Rgb background, Rgb ink)
{
    Raster raster(kLampSize, background);
    for (int d = 0; d < static_cast<int>(kLampHalfWidths.size()); ++d) {
        const int w = kLampHalfWidths[static_cast<std::size_t>(d)];
        const int left = kLampCentre.x - w;
        const int right = kLampCentre.x + w;
        raster.fillRun(rowRun(kLampCentre.y - d, left, right), ink);
        raster.fillRun(rowRun(kLampCentre.y + d, left, right), ink);
    }
    // take() accepts only an rvalue, so the raster must be moved, and it is not used afterwards.
    return std::move(raster).take();
}

PixelBuffer drawArrow(Point tip, Pointing pointing, Rgb background, Rgb ink)
{
    Raster raster(kArrowSize, background);
    raster.fillRun(kArrowWire, ink);
    raster.drawArrowhead(tip, pointing, ink);
    return std::move(raster).take();
}

void drawLinkWire(Raster &raster, const LinkWire &wire, Rgb ink)
{
    for (const Run &run : wire.runs)
        raster.fillRun(run, ink);
    // Both heads point left, toward the rectangle's open side, so their wider columns lie inside
    // the wire's span.
    raster.drawArrowhead(wire.tip, Pointing::left, ink);
}

PixelBuffer drawCounterLink(Rgb background, Rgb outputInk, Rgb gateInk)
{
    Raster raster(kCounterLinkSize, background);
    drawLinkWire(raster, kOutputWire, outputInk);
    drawLinkWire(raster, kGateWire, gateInk);
    return std::move(raster).take();
}

} // namespace

PixelBuffer drawPicture(Picture picture, const SchematicColours &colours)
{
    const Rgb ground = colours.background;
    switch (picture) {
    case Picture::m_black:
        return drawBusPicture(colours, colours.black);
    case Picture::m_green:
        return drawBusPicture(colours, colours.green);
    case Picture::m1_black:
        return drawCounterLink(ground, colours.black, colours.black);
    case Picture::m1_green_green:
        return drawCounterLink(ground, colours.green, colours.green);
    // Here the output wire is red and the gate wire green.
    case Picture::m1_green_red:
        return drawCounterLink(ground, colours.red, colours.green);
    case Picture::black_circle:
        return drawLamp(ground, colours.black);
    case Picture::green_circle:
        return drawLamp(ground, colours.green);
    case Picture::red_circle:
        return drawLamp(ground, colours.red);
    // The pictures ending in l put the head at column 0 pointing left (readiness); those ending in
    // r put it at column 128 pointing right (control).
    case Picture::arow_black_l:
        return drawArrow(kReadinessTip, Pointing::left, ground, colours.black);
    case Picture::arow_green_l:
        return drawArrow(kReadinessTip, Pointing::left, ground, colours.green);
    case Picture::arow_black_r:
        return drawArrow(kControlTip, Pointing::right, ground, colours.black);
    case Picture::arow_green_r:
        return drawArrow(kControlTip, Pointing::right, ground, colours.green);
    case Picture::arow_red_r:
        return drawArrow(kControlTip, Pointing::right, ground, colours.red);
    }
    // Every case returns, so this is reached only for a value that matches no enumerator.
    throw std::invalid_argument("unknown picture");
}

} // namespace lab3
