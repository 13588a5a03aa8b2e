/*
 * Maps the schematic's indicators to window pixels so the end-to-end tests can check the screen.
 * Each indicator's slot rectangle comes from the slot table. A sample point is an offset inside a
 * slot, tagged with a part whose expected colour follows the indicator's state. expectedInk draws
 * the indicator's picture for a state and counts its black, green and red pixels, clipped to the
 * slot and excluding pixels under other blocks. measuredInk counts the same pixels in a grabbed
 * client image, so the two counts can be compared directly.
 */
#include "schematic.h"

#include "support/schematicplaces.h"

#include "schematic/layouttable.h"
#include "schematic/pictures.h"
#include "ui/schematicqt.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace lab3::e2e {

namespace {

using testsupport::slotOf;

using Part = SamplePoint::Part;

// In the speed field: its text starts at the left, the arrow pair fills its
// right end, the up arrow above the down one.
constexpr int kFieldTextInset = 15;
constexpr int kArrowColumn = 55;
constexpr int kUpArrowRow = 6;
constexpr int kDownArrowRow = 16;

// Integer halves of width and height; for example, a rect at left 576 and 41 wide gives x 596.
QPoint centreOf(Component component)
{
    const Rect rect = windowRect(record(component));
    return {rect.left + rect.width / 2, rect.top + rect.height / 2};
}

// Order matters: watchPoint takes each indicator's first non-silver entry, so m watches (50, 26),
// m1 watches (42, 100) on the output wire, and both arrows watch (64, 5).
constexpr std::array kSamplePoints{
    // Buses: data bus, address feed, CB branch, lower decoder output; the
    // lettering "DB", a decoder box and the background never change.
    SamplePoint{Indicator::m, {50, 26}, Part::ink},
    SamplePoint{Indicator::m, {16, 300}, Part::ink},
    SamplePoint{Indicator::m, {127, 250}, Part::ink},
    SamplePoint{Indicator::m, {100, 450}, Part::ink},
    SamplePoint{Indicator::m, {67, 14}, Part::lettering},
    SamplePoint{Indicator::m, {60, 240}, Part::boxFace},
    SamplePoint{Indicator::m, {5, 5}, Part::silver},
    // Counter link: both wires' long sides and free ends, and between them.
    SamplePoint{Indicator::m1, {42, 100}, Part::outputWire},
    SamplePoint{Indicator::m1, {20, 181}, Part::outputWire},
    SamplePoint{Indicator::m1, {22, 100}, Part::gateWire},
    SamplePoint{Indicator::m1, {10, 25}, Part::gateWire},
    SamplePoint{Indicator::m1, {30, 100}, Part::silver},
    // Lamp: centre and left edge of its widest row; a corner.
    SamplePoint{Indicator::circle, {32, 29}, Part::ink},
    SamplePoint{Indicator::circle, {7, 29}, Part::ink},
    SamplePoint{Indicator::circle, {2, 2}, Part::silver},
    // Arrows: the wire and the widest column of the head; above the wire.
    SamplePoint{Indicator::arow_l, {64, 5}, Part::ink},
    SamplePoint{Indicator::arow_l, {3, 2}, Part::ink},
    SamplePoint{Indicator::arow_l, {64, 1}, Part::silver},
    SamplePoint{Indicator::arow_r, {64, 5}, Part::ink},
    SamplePoint{Indicator::arow_r, {125, 8}, Part::ink},
    SamplePoint{Indicator::arow_r, {64, 1}, Part::silver},
};

// Only black and red have their own colours; the three green states, and any other value, fall
// through to green.
QRgb inkColour(State state)
{
    switch (state) {
    case State::black:
        return kBlack;
    case State::red:
        return kRed;
    case State::green:
    case State::green_green:
    case State::green_red:
        break;
    }
    return kGreen;
}

void tally(InkCounts &counts, QRgb colour)
{
    // Alpha is forced to opaque, so a pixel matches the constants whatever alpha the source image
    // carried.
    const QRgb rgb = colour | 0xff000000u;
    counts.black += rgb == kBlack;
    counts.green += rgb == kGreen;
    counts.red += rgb == kRed;
}

} // namespace

QRect slotRect(Indicator indicator)
{
    return slotOf(indicator).rect;
}

// The block the slot lies on never counts as covering it; only another block's rectangle hides the
// pixel.
bool isCovered(Indicator indicator, QPoint windowPixel)
{
    const testsupport::Slot &slot = slotOf(indicator);
    const auto &blocks = testsupport::blockRects();
    return std::any_of(blocks.begin(), blocks.end(), [&](const auto &block) {
        return block.first != slot.block && block.second.contains(windowPixel);
    });
}

std::span<const SamplePoint> samplePoints()
{
    return kSamplePoints;
}

QPoint windowPoint(const SamplePoint &point)
{
    return slotRect(point.indicator).topLeft() + point.inSlot;
}

QRgb expectedColour(const SamplePoint &point, State state)
{
    switch (point.part) {
    case Part::ink:
        return inkColour(state);
    case Part::outputWire:
        // The two wires differ only in green_red: there the output wire is red while the gate wire
        // stays green.
        return state == State::green_red ? kRed : inkColour(state);
    case Part::gateWire:
        return inkColour(state);
    case Part::lettering:
        return kBlack;
    case Part::boxFace:
        return kBoxFace;
    case Part::silver:
        break;
    }
    return kSilver;
}

QPoint watchPoint(Indicator indicator)
{
    // Requires a non-silver sample for the indicator; the dereference below assumes find_if found
    // one.
    const auto point = std::find_if(kSamplePoints.begin(), kSamplePoints.end(), [indicator](const SamplePoint &p) {
        return p.indicator == indicator && p.part != Part::silver;
    });
    return windowPoint(*point);
}

InkCounts expectedInk(Indicator indicator, State state)
{
    // Counted once per picture: checks run in the middle of 400 ms halves.
    static std::map<std::pair<Indicator, State>, InkCounts> counted;
    const auto known = counted.find({indicator, state});
    if (known != counted.end())
        return known->second;

    const QRect slot = slotRect(indicator);
    const PixelBuffer picture = drawPicture(*pictureOf(indicator, state));
    // The picture sits at the slot's corner, clipped to the slot.
    const QRect shown = QRect(0, 0, picture.width(), picture.height()).intersected(QRect(QPoint(0, 0), slot.size()));
    InkCounts counts;
    // Inclusive bounds, because QRect's bottom() and right() are the last pixel, not one past it.
    for (int y = shown.top(); y <= shown.bottom(); ++y)
        for (int x = shown.left(); x <= shown.right(); ++x)
            if (!isCovered(indicator, slot.topLeft() + QPoint(x, y)))
                tally(counts, picture.pixel(x, y));
    counted.emplace(std::pair{indicator, state}, counts);
    return counts;
}

QPoint startButton()
{
    return centreOf(Component::Button1);
}

QPoint stopButton()
{
    return centreOf(Component::Button2);
}

QPoint speedFieldText()
{
    const Rect field = windowRect(record(Component::SpinEdit1));
    // 15 pixels in from the left edge at mid-height, which keeps the click on the text and off the
    // arrows.
    return {field.left + kFieldTextInset, field.top + field.height / 2};
}

QPoint upArrow()
{
    const Rect field = windowRect(record(Component::SpinEdit1));
    return {field.left + kArrowColumn, field.top + kUpArrowRow};
}

QPoint downArrow()
{
    const Rect field = windowRect(record(Component::SpinEdit1));
    return {field.left + kArrowColumn, field.top + kDownArrowRow};
}

InkCounts measuredInk(const QImage &client, Indicator indicator)
{
    const QRect slot = slotRect(indicator);
    InkCounts counts;
    // Walks the whole slot in window coordinates, so the grabbed image must start at the client
    // origin. Uncovered slot pixels that the picture does not reach are counted here too, but not
    // in expectedInk.
    for (int y = slot.top(); y <= slot.bottom(); ++y)
        for (int x = slot.left(); x <= slot.right(); ++x)
            if (!isCovered(indicator, {x, y}))
                tally(counts, client.pixel(x, y));
    return counts;
}

} // namespace lab3::e2e
