#pragma once

#include <QIcon>

#include <cstdint>
#include <span>

namespace lab3 {

// One size of the window's icon: size x size premultiplied ARGB pixels, row
// by row.
struct IconPixels {
    int size;
    const std::uint32_t *pixels;
};

// Every size of the icon, rendered by the build (svgtoargb) from the
// installed scalable icon.
std::span<const IconPixels> windowIconPixels();

// The window's icon, made from those pixels: nothing to decode or render as
// the window first shows.
QIcon windowIcon();

} // namespace lab3
