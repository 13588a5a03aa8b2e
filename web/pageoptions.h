#pragma once

#include "schematic/viewoptions.h"

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace lab3 {

// What the page's address asks for (?speed=250&palette=safe&zoom=2&embed=1):
// the speed field's first text, the palette, a whole zoom factor, and the
// window alone without the rest of the page. A value not taken is named once
// in `warnings` and changes nothing; names not listed here are ignored, as
// the desktop ignores arguments that are not its options.
struct PageOptions {
    std::optional<std::string> speedText;
    const NamedPalette *palette = &palettes().front();
    int zoom = kMinZoom;
    bool embed = false;
    std::vector<std::string> warnings;
};

// The address's parameters as decoded, in order; of a name given twice the
// last value taken counts.
using QueryParameter = std::pair<std::string, std::string>;
PageOptions readPageOptions(std::span<const QueryParameter> query);

} // namespace lab3
