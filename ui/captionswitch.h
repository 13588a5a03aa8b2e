#pragma once

#include "schematic/captions.h"

class QWidget;

namespace lab3 {

// Shows set's captions on the window's labels, found by their component
// names; the designed set leaves the window as built.
void showCaptions(QWidget &window, CaptionSet set);

} // namespace lab3
