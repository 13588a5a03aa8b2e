#pragma once

#include <cstdint>

namespace lab3 {

// One pixel as 0xAARRGGBB in a 32-bit word: the layout of
// QImage::Format_RGB32 and Format_ARGB32, and of a canvas's pixels once its
// bytes are swapped. The schematic's colours are all opaque.
using Rgb = std::uint32_t;

constexpr Rgb rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return 0xff000000u | (Rgb{red} << 16) | (Rgb{green} << 8) | Rgb{blue};
}

constexpr int redOf(Rgb colour) { return int((colour >> 16) & 0xffu); }
constexpr int greenOf(Rgb colour) { return int((colour >> 8) & 0xffu); }
constexpr int blueOf(Rgb colour) { return int(colour & 0xffu); }

// The schematic's colours, which its indicator states are named after. The
// window's pictures and the timing diagram both take them from here.
inline constexpr Rgb kSilver = rgb(192, 192, 192);
inline constexpr Rgb kBlack = rgb(0, 0, 0);
inline constexpr Rgb kGreen = rgb(0, 128, 0);
inline constexpr Rgb kRed = rgb(255, 0, 0);

} // namespace lab3
