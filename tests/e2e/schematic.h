#pragma once

#include "sim/indicators.h"
#include "support/runstates.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>

#include <array>
#include <ostream>
#include <span>

namespace lab3::e2e {

// The schematic as a user sees it in the window's client area: where each
// indicator's picture slot stands, which panel edges cover it, and which
// colours its pixels must have in each state.

// One state per indicator, in the order m, m1, circle, arow_l, arow_r.
using Shown = testsupport::States;

// The picture slot of an indicator, in window coordinates.
QRect slotRect(Indicator indicator);

// Whether a window pixel of the slot is hidden under the edge of a block
// (any panel but the one the slot lies on).
bool isCovered(Indicator indicator, QPoint windowPixel);

// A point of a slot that tells its state: on a wire or the lamp, or on a part
// that is the same in every state (background, lettering, decoder box).
struct SamplePoint {
    enum class Part { ink, outputWire, gateWire, silver, lettering, boxFace };
    Indicator indicator;
    QPoint inSlot;
    Part part;
};
std::span<const SamplePoint> samplePoints();

QRgb expectedColour(const SamplePoint &point, State state);
QPoint windowPoint(const SamplePoint &point);

// A point that changes colour when the indicator changes state.
QPoint watchPoint(Indicator indicator);

// Where a user clicks, in window coordinates: the buttons' centres, the
// speed field's text clear of its arrows, and the two arrows at its right.
QPoint startButton();
QPoint stopButton();
QPoint speedFieldText();
QPoint upArrow();
QPoint downArrow();
// Silver window background, away from every control.
inline constexpr QPoint kNeutralSpot{5, 5};

// Visible pixels of the schematic's ink colours in one slot.
struct InkCounts {
    int black = 0;
    int green = 0;
    int red = 0;
    friend bool operator==(const InkCounts &, const InkCounts &) = default;
    friend void PrintTo(const InkCounts &counts, std::ostream *out)
    {
        *out << "black " << counts.black << ", green " << counts.green << ", red " << counts.red;
    }
};

// From the indicator's picture for that state, clipped to its slot, less the
// pixels under block edges.
InkCounts expectedInk(Indicator indicator, State state);
// Counted in a grab of the whole client area, over the slot's visible pixels.
InkCounts measuredInk(const QImage &client, Indicator indicator);

} // namespace lab3::e2e
