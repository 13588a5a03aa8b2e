/*
 * Draws each schematic picture in code on a silver raster, from run and arrowhead definitions kept
 * here as constants. makePicture picks the shape and inks for a picture, while pictureSize takes
 * the size from the picture's indicator, so all variants of one indicator share a size. Only green
 * and red come from the chosen ink set; black and silver stay fixed.
 */
#include "pictures.h"

#include "busdrawing.h"
#include "raster.h"

#include <QPoint>

#include <array>

namespace lab3 {

namespace {

// Object lamp: an ellipse centred on one pixel, given row by row as the
// half-width w(d) of rows centre - d and centre + d.
constexpr QSize kLampSize{64, 56};
constexpr QPoint kLampCentre{32, 29};
// There are 23 half-widths, so rows 29 - 22 = 7 through 29 + 22 = 51 are filled, and d = 0 paints
// the centre row twice. The widest rows run from column 7 to 57, and the last, w = 5, from 27 to
// 37.
constexpr std::array kLampHalfWidths{25, 25, 25, 25, 25, 24, 24, 24, 23, 23, 22, 22,
                                     21, 20, 20, 19, 18, 16, 15, 13, 11, 9,  5};

// Readiness and control arrows: one wire with a head at one end.
constexpr QSize kArrowSize{129, 11};
// Row 5 sits in the middle of the 11-pixel height and spans columns 0 to 128. The two tips sit at
// its ends, so the arrows differ only in where the head goes and which way it points.
constexpr Run kArrowWire = rowRun(5, 0, 128);
constexpr QPoint kReadinessTip{0, 5};
constexpr QPoint kControlTip{128, 5};

// Counter link: two wires, each a rectangle open to the left with a head
// on its upper (output) or lower (gate) end.
constexpr QSize kCounterLinkSize{46, 184};

struct LinkWire {
    std::array<Run, 3> runs;
    QPoint tip;
};

// Traced, the output wire runs along bottom row 181 from column 1 to 42, up column 42 from row 4
// to 181, and along top row 4 from 0 to 42, with its head at 0,4 pointing left. The gate wire has
// the same shape inside it, between rows 25 and 152 out to column 22, with its head at the lower
// end.
constexpr LinkWire kOutputWire{{rowRun(181, 1, 42), columnRun(42, 4, 181), rowRun(4, 0, 42)}, {0, 4}};
constexpr LinkWire kGateWire{{rowRun(25, 1, 22), columnRun(22, 25, 152), rowRun(152, 1, 22)}, {1, 152}};

QImage drawLamp(QRgb ink)
{
    Raster raster(kLampSize, kSilver);
    for (int d = 0; d < static_cast<int>(kLampHalfWidths.size()); ++d) {
        const int w = kLampHalfWidths[static_cast<std::size_t>(d)];
        const int left = kLampCentre.x() - w;
        const int right = kLampCentre.x() + w;
        raster.fillRun(rowRun(kLampCentre.y() - d, left, right), ink);
        raster.fillRun(rowRun(kLampCentre.y() + d, left, right), ink);
    }
    return raster.image();
}

QImage drawArrow(QPoint tip, Pointing pointing, QRgb ink)
{
    Raster raster(kArrowSize, kSilver);
    raster.fillRun(kArrowWire, ink);
    raster.drawArrowhead(tip, pointing, ink);
    return raster.image();
}

void drawLinkWire(Raster &raster, const LinkWire &wire, QRgb ink)
{
    for (const Run &run : wire.runs)
        raster.fillRun(run, ink);
    raster.drawArrowhead(wire.tip, Pointing::left, ink);
}

QImage drawCounterLink(QRgb outputInk, QRgb gateInk)
{
    Raster raster(kCounterLinkSize, kSilver);
    drawLinkWire(raster, kOutputWire, outputInk);
    drawLinkWire(raster, kGateWire, gateInk);
    return raster.image();
}

} // namespace

QSize pictureSize(Picture picture)
{
    switch (indicatorOf(picture)) {
    case Indicator::m:
        return kBusPictureSize;
    case Indicator::m1:
        return kCounterLinkSize;
    case Indicator::circle:
        return kLampSize;
    case Indicator::arow_l:
    case Indicator::arow_r:
        return kArrowSize;
    }
    Q_UNREACHABLE();
    return {};
}

QImage makePicture(Picture picture, const InkColours &inks)
{
    const QRgb green = inks.green;
    const QRgb red = inks.red;
    switch (picture) {
    case Picture::m_black:
        return drawBusPicture(kBlack);
    case Picture::m_green:
        return drawBusPicture(green);
    case Picture::m1_black:
        return drawCounterLink(kBlack, kBlack);
    case Picture::m1_green_green:
        return drawCounterLink(green, green);
    case Picture::m1_green_red:
        // The first ink goes to the output wire, so here the output is red and the gate green.
        return drawCounterLink(red, green);
    case Picture::black_circle:
        return drawLamp(kBlack);
    case Picture::green_circle:
        return drawLamp(green);
    case Picture::red_circle:
        return drawLamp(red);
    case Picture::arow_black_l:
        return drawArrow(kReadinessTip, Pointing::left, kBlack);
    case Picture::arow_green_l:
        return drawArrow(kReadinessTip, Pointing::left, green);
    case Picture::arow_black_r:
        return drawArrow(kControlTip, Pointing::right, kBlack);
    case Picture::arow_green_r:
        return drawArrow(kControlTip, Pointing::right, green);
    case Picture::arow_red_r:
        return drawArrow(kControlTip, Pointing::right, red);
    }
    Q_UNREACHABLE();
    return {};
}

} // namespace lab3
