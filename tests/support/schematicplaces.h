#pragma once

#include "sim/indicators.h"

#include <QRect>
#include <QRgb>
#include <QString>

#include <map>
#include <optional>
#include <string_view>

// Where the schematic's blocks and picture slots stand in the window, taken
// from the layout table, in Qt's types; shared by the widget and e2e tests.
namespace lab3::testsupport {

// The window's own background, as a user sees it.
constexpr QRgb kWindowSilver = qRgb(192, 192, 192);

// The blocks: every panel on the window, by name, in window pixels.
const std::map<std::string_view, QRect> &blockRects();

// An indicator's picture slot in window pixels and the block it lies on:
// the lamp's lies on the OBJ block, the others on the window.
struct Slot {
    QRect rect;
    std::optional<std::string_view> block;
};
const Slot &slotOf(Indicator indicator);

// The layout's UTF-8 names and captions as Qt strings.
QString qText(std::string_view utf8);

} // namespace lab3::testsupport
