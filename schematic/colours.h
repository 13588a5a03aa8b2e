#pragma once

#include "sim/colours.h"

namespace lab3 {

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

// For protan, deutan and tritan vision alike: a blue and a vermilion in place
// of the green and the red, far apart under all three and of different
// lightness (1.74:1). Everything else stays as designed.
inline constexpr SchematicColours kColourSafeColours = [] {
    SchematicColours colours = kSchematicColours;
    colours.green = rgb(0, 90, 181);
    colours.red = rgb(213, 94, 0);
    return colours;
}();

} // namespace lab3
