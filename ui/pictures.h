#pragma once

#include "sim/indicators.h"

#include <QColor>
#include <QImage>
#include <QSize>

namespace lab3 {

// The schematic's colours.
inline constexpr QRgb kSilver = qRgb(192, 192, 192);
inline constexpr QRgb kBlack = qRgb(0, 0, 0);
inline constexpr QRgb kGreen = qRgb(0, 128, 0);
inline constexpr QRgb kRed = qRgb(255, 0, 0);

// The raised decoder boxes of the bus picture.
inline constexpr QRgb kBoxFace = qRgb(214, 211, 206);
inline constexpr QRgb kBoxHighlight = qRgb(255, 255, 255);
inline constexpr QRgb kBoxShadow = qRgb(132, 130, 132);

// The two ink colours that tell the halves of the cycle apart. Everything
// else in the pictures (silver, black, lettering, decoder boxes) is the same
// in every colour set.
struct InkColours {
    QRgb green; // the lit state and the green half
    QRgb red;   // the red half
};

// The schematic as designed.
inline constexpr InkColours kStandardInks{kGreen, kRed};
// For protan, deutan and tritan vision alike: a blue and a vermilion that
// stay far apart under all three and differ in lightness (1.74:1).
inline constexpr InkColours kColourSafeInks{qRgb(0, 90, 181), qRgb(213, 94, 0)};

// Natural size of a picture (not of its slot).
QSize pictureSize(Picture picture);

// Draws one picture from its definition in the given inks: opaque, every
// pixel exact, QImage::Format_RGB32. Called once per picture when the window
// is built.
QImage makePicture(Picture picture, const InkColours &inks = kStandardInks);

} // namespace lab3
