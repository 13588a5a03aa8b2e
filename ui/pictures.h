#pragma once

#include "sim/colours.h"
#include "sim/indicators.h"

#include <QColor>
#include <QImage>
#include <QSize>

namespace lab3 {

constexpr QRgb toQRgb(Rgb colour) { return qRgb(colour.red, colour.green, colour.blue); }

// The schematic's colours.
inline constexpr QRgb kSilver = toQRgb(kSilverRgb);
inline constexpr QRgb kBlack = toQRgb(kBlackRgb);
inline constexpr QRgb kGreen = toQRgb(kGreenRgb);
inline constexpr QRgb kRed = toQRgb(kRedRgb);

// The raised decoder boxes of the bus picture.
inline constexpr QRgb kBoxFace = qRgb(214, 211, 206);
inline constexpr QRgb kBoxHighlight = qRgb(255, 255, 255);
inline constexpr QRgb kBoxShadow = qRgb(132, 130, 132);

// Natural size of a picture (not of its slot).
QSize pictureSize(Picture picture);

// Draws one picture from its definition: opaque, every pixel exact,
// QImage::Format_RGB32. Called once per picture when the window is built.
QImage makePicture(Picture picture);

} // namespace lab3
