#pragma once

#include "schematic/colours.h"
#include "schematic/pixelbuffer.h"

namespace lab3 {

// The bus indicator's picture: buses, branches, taps and the two address
// decoders, with wires, arrowheads and junction dots in `ink`. Lettering and
// decoder boxes look the same whatever the ink.
PixelBuffer drawBusPicture(const SchematicColours &colours, Rgb ink);

} // namespace lab3
