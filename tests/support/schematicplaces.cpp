/*
 * Builds two maps from the layout table on first use, each in a function-local static, and returns
 * references to them. One holds every panel whose parent is the window, keyed by name. The other
 * holds each indicator's slot, with its block left empty when the slot lies on the window itself.
 */
#include "schematicplaces.h"

#include "schematic/layouttable.h"
#include "ui/schematicqt.h"

namespace lab3::testsupport {

const std::map<std::string_view, QRect> &blockRects()
{
    static const std::map<std::string_view, QRect> blocks = [] {
        std::map<std::string_view, QRect> result;
        for (const ComponentRecord &record : componentRecords())
            if (record.kind == ComponentKind::Panel && record.parent == windowRecord().name)
                result.emplace(record.name, toQRect(windowRect(record)));
        return result;
    }();
    return blocks;
}

// Looked up once: e2e checks run for every pixel, in the middle of 400 ms halves.
const Slot &slotOf(Indicator indicator)
{
    static const std::map<Indicator, Slot> byIndicator = [] {
        std::map<Indicator, Slot> result;
        for (Indicator each : kIndicators) {
            const ComponentRecord &record = slotRecord(each);
            const bool onWindow = record.parent == windowRecord().name;
            result[each] = {toQRect(windowRect(record)),
                            onWindow ? std::nullopt : std::optional<std::string_view>(record.parent)};
        }
        return result;
    }();
    // at() throws std::out_of_range for an indicator missing from kIndicators.
    return byIndicator.at(indicator);
}

QString qText(std::string_view utf8)
{
    // The length is passed explicitly, so the view needs no null terminator.
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

} // namespace lab3::testsupport
