#pragma once

#include "schematic/geometry.h"
#include "schematic/pixelbuffer.h"

#include <QImage>
#include <QRect>

namespace lab3 {

// The schematic's plain data seen through Qt's types.

inline QRect toQRect(const Rect &rect) { return {rect.left, rect.top, rect.width, rect.height}; }

// Shows the buffer's pixels in place, without a copy: the image reads the
// buffer, which must outlive it and every copy of it.
inline QImage imageOf(const PixelBuffer &pixels)
{
    return {reinterpret_cast<const uchar *>(pixels.data()), pixels.width(), pixels.height(),
            pixels.bytesPerLine(), QImage::Format_RGB32};
}

} // namespace lab3
