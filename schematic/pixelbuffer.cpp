#include "schematic/pixelbuffer.h"

#include <cassert>

namespace lab3 {

PixelBuffer::PixelBuffer(Size size, Rgb fill)
    : size_(size), pixels_(std::size_t(size.width) * std::size_t(size.height), fill)
{
}

std::size_t PixelBuffer::index(Point p) const
{
    // Every drawing lies inside its picture; a stray pixel is a slip in a table.
    assert(contains(p));
    return std::size_t(p.y) * std::size_t(size_.width) + std::size_t(p.x);
}

} // namespace lab3
