#pragma once

#include <QImage>
#include <QRgb>
#include <QSize>

namespace lab3 {

inline constexpr QSize kBusPictureSize{152, 497};

// The bus indicator's picture: buses, branches, taps and the two address
// decoders, with wires, arrowheads and junction dots in `ink`. Lettering and
// decoder boxes look the same whatever the ink.
QImage drawBusPicture(QRgb ink);

} // namespace lab3
