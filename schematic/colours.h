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

// The schematic's colours.
inline constexpr Rgb kSilver = rgb(192, 192, 192);
inline constexpr Rgb kBlack = rgb(0, 0, 0);
inline constexpr Rgb kGreen = rgb(0, 128, 0);
inline constexpr Rgb kRed = rgb(255, 0, 0);

// The raised decoder boxes of the bus picture.
inline constexpr Rgb kBoxFace = rgb(214, 211, 206);
inline constexpr Rgb kBoxHighlight = rgb(255, 255, 255);
inline constexpr Rgb kBoxShadow = rgb(132, 130, 132);

// Every colour a picture is drawn in, by its role. The pictures take a set
// rather than the constants above so that another look can be swapped in
// without touching any drawing.
struct SchematicColours {
    Rgb background; // every picture's ground, and the window's own colour
    Rgb black;      // the ink of each indicator state of that name
    Rgb green;
    Rgb red;
    Rgb lettering;  // the bus picture's words, the same in every state
    Rgb boxFace;
    Rgb boxHighlight;
    Rgb boxShadow;
};

inline constexpr SchematicColours kSchematicColours{
    .background = kSilver,
    .black = kBlack,
    .green = kGreen,
    .red = kRed,
    .lettering = kBlack,
    .boxFace = kBoxFace,
    .boxHighlight = kBoxHighlight,
    .boxShadow = kBoxShadow,
};

} // namespace lab3
