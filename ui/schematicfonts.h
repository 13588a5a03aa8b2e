#pragma once

#include "schematic/layouttable.h"

#include <QFont>
#include <QStringList>

namespace lab3 {

// A face and the pixel sizes of the three fonts in it. The sizes are chosen
// per face so that the line heights come out as stored: 13, 16 and 24 px.
struct FontFace {
    const char *family;
    int windowPx;
    int legendPx;
    int blockTitlePx;
};

// The first face of the list that is installed, else the last one (the
// stand-in, which the Makefile installs).
const FontFace &chooseFace(const QStringList &installedFamilies);

// The font for a role in the face chosen for this machine. FontRole::None
// gives the window font.
QFont schematicFont(FontRole role);

} // namespace lab3
