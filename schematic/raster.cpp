#include "schematic/raster.h"

#include <array>

namespace lab3 {

namespace {
// Half the height of each arrowhead column, from the tip backwards.
constexpr std::array kArrowheadHalfHeights{0, 1, 2, 3};
} // namespace

Raster::Raster(Size size, Rgb background)
    : pixels_(size, background)
{
}

void Raster::setPixel(int x, int y, Rgb colour)
{
    pixels_.setPixel({x, y}, colour);
}

void Raster::fillRun(const Run &run, Rgb colour)
{
    for (int i = run.first; i <= run.last; ++i) {
        if (run.along == Run::Along::row)
            setPixel(i, run.line, colour);
        else
            setPixel(run.line, i, colour);
    }
}

void Raster::fillWire(const Run &centre, int thickness, Rgb colour)
{
    const int half = thickness / 2;
    for (int offset = -half; offset <= half; ++offset) {
        Run strand = centre;
        strand.line += offset;
        fillRun(strand, colour);
    }
}

void Raster::fillBlock(int left, int top, int right, int bottom, Rgb colour)
{
    for (int y = top; y <= bottom; ++y)
        fillRun(rowRun(y, left, right), colour);
}

void Raster::drawArrowhead(Point tip, Pointing pointing, Rgb colour)
{
    // The head widens away from the tip, i.e. against the pointing direction.
    const int back = pointing == Pointing::left ? 1 : -1;
    int column = tip.x;
    for (int half : kArrowheadHalfHeights) {
        fillRun(columnRun(column, tip.y - half, tip.y + half), colour);
        column += back;
    }
}

} // namespace lab3
