// Prints where components stand in the main window's client area, so that
// scripts take their rectangles from the layout instead of retyping them.
//   lab3layout NAME...   one line per name: LEFT TOP WIDTH HEIGHT
//   lab3layout           every component: NAME LEFT TOP WIDTH HEIGHT
#include "schematic/layouttable.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace {

void print(const lab3::ComponentRecord &record, bool withName)
{
    const lab3::Rect rect = lab3::windowRect(record);
    if (withName)
        std::printf("%.*s ", int(record.name.size()), record.name.data());
    std::printf("%d %d %d %d\n", rect.left, rect.top, rect.width, rect.height);
}

} // namespace

int main(int argc, char *argv[])
{
    const auto records = lab3::componentRecords();
    if (argc < 2) {
        for (const lab3::ComponentRecord &record : records)
            print(record, true);
        return 0;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        const auto it = std::find_if(records.begin(), records.end(),
                                     [name](const lab3::ComponentRecord &r) { return r.name == name; });
        if (it == records.end()) {
            std::fprintf(stderr, "lab3layout: no component named %s\n", argv[i]);
            return 1;
        }
        print(*it, false);
    }
    return 0;
}
