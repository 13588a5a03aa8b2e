/*
 * Picks the compiled catalogue embedded for a language and installs it as the current one, or
 * installs none.
 */
#include "i18n/builtin.h"

#include "i18n/words.h"

namespace lab3 {

// Written by embedmo.cmake from po/ru.po.
extern const char kCatalogue_ru[];
extern const unsigned kCatalogueSize_ru;

std::string_view builtinCatalogue(Language language)
{
    switch (language) {
    case Language::russian:
        return {kCatalogue_ru, kCatalogueSize_ru};
    case Language::english:
        break;
    }
    // English has no bytes. Catalogue::fromMo rejects anything shorter than its header, so the
    // empty view makes useLanguage fall back to no catalogue.
    return {};
}

void useLanguage(Language language)
{
    // Bytes that fail to parse leave the program speaking English rather than keeping an earlier
    // catalogue.
    if (std::optional<Catalogue> catalogue = Catalogue::fromMo(builtinCatalogue(language)))
        useCatalogue(std::move(*catalogue));
    else
        useNoCatalogue();
}

} // namespace lab3
