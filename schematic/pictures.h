#pragma once

#include "schematic/colours.h"
#include "schematic/pixelbuffer.h"
#include "sim/indicators.h"

namespace lab3 {

// Draws one picture from its definition at its natural size (not its slot's):
// opaque, every pixel exact, in the given colours. Called once per picture
// when a front end is built.
PixelBuffer drawPicture(Picture picture, const SchematicColours &colours = kSchematicColours);

} // namespace lab3
