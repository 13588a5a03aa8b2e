#pragma once

#include "form/formevents.h"
#include "schematic/geometry.h"
#include "schematic/layouttable.h"

#include <vector>

namespace lab3 {

// One component as the page builds it: its stored record, its place in the
// window's client area, whether it is a child window, where it is painted
// and the control it stands for.
struct PageComponent {
    const ComponentRecord *record;
    Rect rect;
    bool windowed;
    // Paint order: within a parent, the graphic components in creation
    // order, then the windowed ones above them, as the desktop paints them.
    int stacking;
    Control control;
};

// Every shown component in creation order; timers place nothing and are
// left out.
std::vector<PageComponent> pageComponents();

} // namespace lab3
