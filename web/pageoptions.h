#pragma once

#include "i18n/language.h"
#include "schematic/captions.h"
#include "schematic/viewoptions.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lab3 {

// What the page's address asks for
// (?speed=250&palette=safe&zoom=2&embed=1&lang=ru&captions=en): the speed
// field's first text, the palette, a whole zoom factor, the window alone
// without the rest of the page, the language of everything around the
// schematic and the schematic's captions. The page hands in the
// parameters one by one as decoded, in order; of a name given twice the last
// value taken counts.
struct PageOptions {
    std::optional<std::string> speedText;
    const NamedPalette *palette = &palettes().front();
    int zoom = kMinZoom;
    bool embed = false;
    // Over the browser's preferred languages.
    std::optional<Language> language;
    CaptionSet captions = CaptionSet::designed;

    // Empty when the value is taken, or when the name is none of the above,
    // as the desktop ignores arguments that are not its options; otherwise
    // the warning that names the value not taken, which changes nothing.
    std::optional<std::string> take(std::string_view name, std::string_view value);

    // The page's language: the address's, else the first Russian or English
    // one of the browser's preferred languages (navigator.languages), else
    // English.
    Language languageFor(std::span<const std::string_view> preferred) const;
};

} // namespace lab3
