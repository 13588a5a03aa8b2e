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
        components.push_back({&record, windowRect(record), isWindowed(record.kind), 0, controlOf(record)});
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

} // namespace lab3
