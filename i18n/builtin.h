#pragma once

#include "i18n/language.h"

#include <string_view>

namespace lab3 {

// The compiled catalogue the program carries for language: empty for
// English, the messages' own language.
std::string_view builtinCatalogue(Language language);
// Looks every word up in language from now on.
void useLanguage(Language language);

} // namespace lab3
