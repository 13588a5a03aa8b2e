#pragma once

#include "schematic/colours.h"
#include "schematic/geometry.h"
#include "schematic/pixelbuffer.h"

#include <utility>

namespace lab3 {

// A straight run of pixels, both ends included: along one row (columns
// first to last) or down one column (rows first to last).
struct Run {
    enum class Along { row, column };
    Along along;
    int line;  // the row or the column the run lies on
    int first;
    int last;
};

constexpr Run rowRun(int row, int firstColumn, int lastColumn)
{
    return {Run::Along::row, row, firstColumn, lastColumn};
}

constexpr Run columnRun(int column, int firstRow, int lastRow)
{
    return {Run::Along::column, column, firstRow, lastRow};
}

enum class Pointing { left, right };

// A picture being drawn pixel by pixel: no smoothing, no transparency.
class Raster
{
public:
    Raster(Size size, Rgb background);

    void setPixel(int x, int y, Rgb colour);
    void fillRun(const Run &run, Rgb colour);
    // A wire `thickness` pixels across, centred on the run (thickness odd).
    void fillWire(const Run &centre, int thickness, Rgb colour);
    // Columns left to right of rows top to bottom, all included.
    void fillBlock(int left, int top, int right, int bottom, Rgb colour);
    // The arrowhead on the end of a horizontal wire: the tip pixel on the
    // wire's centre row, then columns of 3, 5 and 7 pixels behind it.
    void drawArrowhead(Point tip, Pointing pointing, Rgb colour);

    // The finished picture; the raster is spent.
    PixelBuffer take() && { return std::move(pixels_); }

private:
    PixelBuffer pixels_;
};

} // namespace lab3
