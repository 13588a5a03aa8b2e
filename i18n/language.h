#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lab3 {

// The languages the program speaks; English is the messages' own language.
enum class Language { english, russian };

// Every language, in the order a switch offers them.
inline constexpr std::array kLanguagesSpoken{Language::russian, Language::english};

// "ru" or "en", as --lang takes them.
std::optional<Language> languageNamed(std::string_view name);
std::string_view languageCode(Language language);
// What the language calls itself, as a switch offers it: "Русский".
std::string_view languageOwnName(Language language);

// The items of a list such as LANGUAGE ("ru:en") or a browser's preferred
// languages ("ru-RU,en"), in order; empty ones kept.
std::vector<std::string_view> listItems(std::string_view list, char separator);

// A browser's choice: the first of its preferred languages (language tags
// such as "ru-RU", "en", "de-DE", in the user's order) that is Russian or
// English; English when none is.
Language preferredLanguage(std::span<const std::string_view> tags);

// The session's language the way gettext reads it: the LANGUAGE list, then
// the first set one of LC_ALL, LC_MESSAGES and LANG. Russian when the first
// usable name is ru*, English for en* and for every other language.
// variable returns a variable's value or nullptr.
Language languageFromEnvironment(const char *(*variable)(const char *));
Language sessionLanguage();

} // namespace lab3
