#pragma once

#include "schematic/colours.h"
#include "schematic/geometry.h"

#include <vector>

namespace lab3 {

// A picture's pixels, row after row with no padding: width * 4 bytes a line,
// so a QImage or a canvas can show them in place, without a copy.
class PixelBuffer {
public:
    PixelBuffer(Size size, Rgb fill);

    int width() const { return size_.width; }
    int height() const { return size_.height; }
    Size size() const { return size_; }
    int bytesPerLine() const { return size_.width * int(sizeof(Rgb)); }

    bool contains(Point p) const { return Rect{0, 0, size_.width, size_.height}.contains(p); }
    Rgb pixel(Point p) const { return pixels_[index(p)]; }
    Rgb pixel(int x, int y) const { return pixel(Point{x, y}); }
    void setPixel(Point p, Rgb colour) { pixels_[index(p)] = colour; }

    const Rgb *data() const { return pixels_.data(); }

    friend bool operator==(const PixelBuffer &, const PixelBuffer &) = default;

private:
    std::size_t index(Point p) const;

    Size size_;
    std::vector<Rgb> pixels_;
};

} // namespace lab3
