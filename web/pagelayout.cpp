/*
 * Builds the page's view of the stored component table. pageComponents turns each record except
 * the timers into a PageComponent with its rectangle, control, caption and spoken name, then
 * numbers the paint order; pageIndicators uses that order to pick, for each indicator, the picture
 * painted last among its pictures.
 */
#include "web/pagelayout.h"

#include "form/focusorder.h"

#include <algorithm>

namespace lab3 {
namespace {

Component componentOf(const ComponentRecord &record)
{
    // The record's index within componentRecords() taken as its Component, so the argument must
    // refer into that table.
    return static_cast<Component>(&record - componentRecords().data());
}

// The label a block is known by: its first (as firstCaption()).
const ComponentRecord *firstLabel(std::string_view parent)
{
    for (const ComponentRecord &record : componentRecords())
        if (record.parent == parent && record.kind == ComponentKind::Label)
            return &record;
    return nullptr;
}

} // namespace

std::vector<PageComponent> pageComponents(CaptionSet set)
{
    std::vector<PageComponent> components;
    for (const ComponentRecord &record : componentRecords()) {
        if (record.kind == ComponentKind::Timer)
            continue;
        const Component component = componentOf(record);
        const ComponentRecord *named = nullptr;
        if (record.kind == ComponentKind::Panel)
            named = firstLabel(record.name);
        else if (record.kind == ComponentKind::SpinEdit)
            named = firstLabel(record.parent);
        // A panel is spoken by its first label, a spin edit by the first label of its parent; the
        // rest get an empty name and their own caption's language.
        const std::string_view spoken = named ? captionIn(componentOf(*named), set) : std::string_view();
        const Language language = captionLanguage(named ? componentOf(*named) : component, set);
        components.push_back({&record, windowRect(record), isWindowed(record.kind), 0, controlOf(record),
                              captionIn(component, set), spoken, language});
    }
    // A child window lies above whatever its parent paints itself.
    std::vector<PageComponent *> painted;
    for (PageComponent &component : components)
        painted.push_back(&component);
    // Stable, so the non-windowed components keep creation order and all come before the windowed
    // ones, which keep theirs too: graphic A, windowed B, graphic C get stacking 0, 2 and 1.
    std::stable_sort(painted.begin(), painted.end(),
                     [](const PageComponent *a, const PageComponent *b) { return !a->windowed && b->windowed; });
    int order = 0;
    for (PageComponent *component : painted)
        component->stacking = order++;
    return components;
}

std::vector<PageIndicator> pageIndicators()
{
    const std::vector<PageComponent> components = pageComponents();
    std::vector<PageIndicator> indicators;
    for (const Indicator indicator : kIndicators) {
        const PageComponent *last = nullptr;
        for (const Picture picture : pictures(indicator))
            for (const PageComponent &component : components)
                if (component.record->name == name(picture) && (!last || component.stacking > last->stacking))
                    last = &component;
        indicators.push_back({indicator, last->record->name});
    }
    return indicators;
}

} // namespace lab3
