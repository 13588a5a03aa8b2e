#include "web/pagelayout.h"

#include "form/focusorder.h"

#include <algorithm>

namespace lab3 {

std::vector<PageComponent> pageComponents()
{
    std::vector<PageComponent> components;
    for (const ComponentRecord &record : componentRecords()) {
        if (record.kind == ComponentKind::Timer)
            continue;
        std::string_view spoken;
        if (record.kind == ComponentKind::Panel)
            spoken = firstCaption(record.name);
        else if (record.kind == ComponentKind::SpinEdit)
            spoken = firstCaption(record.parent);
        components.push_back({&record, windowRect(record), isWindowed(record.kind), 0, controlOf(record), spoken});
    }
    // A child window lies above whatever its parent paints itself.
    std::vector<PageComponent *> painted;
    for (PageComponent &component : components)
        painted.push_back(&component);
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
