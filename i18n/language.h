#pragma once

#include <optional>
#include <string_view>

namespace lab3 {

// The languages the program speaks; English is the messages' own language.
enum class Language { english, russian };

// "ru" or "en", as --lang takes them.
std::optional<Language> languageNamed(std::string_view name);
std::string_view languageCode(Language language);

// The session's language the way gettext reads it: the LANGUAGE list, then
// the first set one of LC_ALL, LC_MESSAGES and LANG. Russian when the first
// usable name is ru*, English for en* and for every other language.
// variable returns a variable's value or nullptr.
Language languageFromEnvironment(const char *(*variable)(const char *));
Language sessionLanguage();

} // namespace lab3
