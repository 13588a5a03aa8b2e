/*
 * Builds the window's record and the array of component records by including components.def twice,
 * once with LAB3_WINDOW defined and once with LAB3_COMPONENT, and answers layout questions from
 * them. Window positions come from walking parent names up to the window, looking each one up by
 * name. The tab sequence is a depth-first walk over windowed children, each parent's children
 * stably sorted by tab order. Client size and scroll extent come from the window's stored size and
 * its direct children.
 */
#include "schematic/layouttable.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace lab3 {
namespace {

// The names the layout list uses for what a record leaves empty, and for the
// settings of the speed field and the timers.
constexpr int none = kNoTabOrder;
constexpr KindSettings plain{};
constexpr SpinSettings kSpeedField{.increment = 20, .minValue = 0, .maxValue = 0, .value = 400};
constexpr TimerSettings kStoredTimer{.enabled = false, .interval = 400};

// The window record has an empty parent, no tab order and no settings; only its name, size,
// caption, font and binding come from the list.
constexpr ComponentRecord kWindow{
#define LAB3_WINDOW(name, left, top, width, height, caption, font, binding)                                 \
    #name, ComponentKind::Window, "", left, top, width, height, caption, FontRole::font, none, plain,          \
        Binding::binding,
#include "schematic/components.def"
};

// The element count is deduced from the entries. Their order is the Component enum's order, which
// record() relies on when it indexes by that value.
constexpr std::array kComponents{
#define LAB3_COMPONENT(name, kind, parent, left, top, width, height, caption, font, tabOrder, settings, binding) \
    ComponentRecord{#name, ComponentKind::kind, #parent, left, top, width, height, caption, FontRole::font,      \
                    tabOrder, settings, Binding::binding},
#include "schematic/components.def"
};

// A linear search by name. It throws when a parent name has no record, so a misspelt parent in the
// list fails here rather than being treated as the window.
const ComponentRecord &named(std::string_view name)
{
    const auto it = std::find_if(kComponents.begin(), kComponents.end(),
                                 [name](const ComponentRecord &r) { return r.name == name; });
    if (it == kComponents.end())
        throw std::logic_error("the layout names no such component");
    return *it;
}

std::vector<const ComponentRecord *> windowedChildrenInTabOrder(std::string_view parent)
{
    std::vector<const ComponentRecord *> children;
    for (const ComponentRecord &record : kComponents)
        if (record.parent == parent && isWindowed(record.kind))
            children.push_back(&record);
    // The sort is stable, so children with equal tab order keep their creation order. Those stored
    // with kNoTabOrder (-1) sort ahead of every numbered child.
    std::stable_sort(children.begin(), children.end(),
                     [](const auto *a, const auto *b) { return a->tabOrder < b->tabOrder; });
    return children;
}

void walkTabOrder(std::string_view parent, std::vector<std::string_view> &sequence)
{
    for (const ComponentRecord *child : windowedChildrenInTabOrder(parent)) {
        // Panels are walked into but never added themselves; a button or spin edit is added before
        // any children of its own.
        if (takesFocus(child->kind))
            sequence.push_back(child->name);
        walkTabOrder(child->name, sequence);
    }
}

} // namespace

const ComponentRecord &windowRecord() { return kWindow; }

std::span<const ComponentRecord> componentRecords() { return kComponents; }

// The enum and the array come from the same list, so a Component value is its index. at() throws
// std::out_of_range for a value outside it.
const ComponentRecord &record(Component component) { return kComponents.at(std::size_t(component)); }

Rect windowRect(const ComponentRecord &record)
{
    Rect rect{record.left, record.top, record.width, record.height};
    // A panel has no border of its own: its client area is its whole rectangle.
    for (std::string_view parent = record.parent; parent != kWindow.name;) {
        const ComponentRecord &outer = named(parent);
        rect.left += outer.left;
        rect.top += outer.top;
        parent = outer.parent;
    }
    return rect;
}

const ComponentRecord &slotRecord(Indicator indicator) { return named(name(pictures(indicator).front())); }

std::string_view firstCaption(std::string_view parent)
{
    const auto label = std::find_if(kComponents.begin(), kComponents.end(), [parent](const ComponentRecord &r) {
        return r.parent == parent && r.kind == ComponentKind::Label;
    });
    return label == kComponents.end() ? std::string_view() : label->caption;
}

bool isWindowed(ComponentKind kind)
{
    return kind == ComponentKind::Panel || kind == ComponentKind::PushButton || kind == ComponentKind::SpinEdit;
}

bool takesFocus(ComponentKind kind) { return kind == ComponentKind::PushButton || kind == ComponentKind::SpinEdit; }

std::vector<std::string_view> tabSequence()
{
    std::vector<std::string_view> sequence;
    walkTabOrder(kWindow.name, sequence);
    return sequence;
}

Size clientSize()
{
    // For a stored outer width W, the client width is W - 8, and the client height is the stored
    // height less 27.
    constexpr int kFrameBorder = 4; // each side of the stored outer size
    constexpr int kTitleBar = 19;
    return {kWindow.width - 2 * kFrameBorder, kWindow.height - kTitleBar - 2 * kFrameBorder};
}

Size scrollExtent()
{
    Size extent{0, 0};
    for (const ComponentRecord &record : kComponents) {
        // Only the window's direct children count, since nested components lie inside their
        // panels; timers are skipped because they are never shown.
        if (record.parent != kWindow.name || record.kind == ComponentKind::Timer)
            continue;
        extent.width = std::max(extent.width, record.left + record.width);
        extent.height = std::max(extent.height, record.top + record.height);
    }
    return extent;
}

} // namespace lab3
