#pragma once

#include "form/formevents.h"
#include "schematic/captions.h"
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
    // The caption shown, in the set asked for.
    std::string_view caption;
    // What a screen reader calls it where its own text does not say: a
    // block its title, the speed field its caption; empty for the rest.
    std::string_view spokenName;
    // The language of its words: its caption's, or its spoken name's.
    Language language;
};

// One indicator as the page offers it to screen readers: a single object,
// which tells its state, over the slot its pictures share.
struct PageIndicator {
    Indicator indicator;
    // Its picture painted last: the object takes its place and follows it,
    // so that it is read where its pictures are.
    std::string_view after;
};

// Every shown component in creation order, with the captions of set;
// timers place nothing and are left out.
std::vector<PageComponent> pageComponents(CaptionSet set = CaptionSet::designed);
std::vector<PageIndicator> pageIndicators();

} // namespace lab3
