/*
 * Maps language codes, locale names and browser language tags onto the Language enum using one
 * small table of codes and native names. Locale names and tags are cut down to their first subtag
 * and then matched exactly against the table's codes. The environment reading follows gettext's
 * order: the LANGUAGE list first, then the first non-empty one of LC_ALL, LC_MESSAGES and LANG.
 */
#include "i18n/language.h"

#include <cstdlib>

namespace lab3 {
namespace {

struct LanguageName {
    std::string_view code;
    Language language;
    std::string_view ownName; // UTF-8
};
constexpr LanguageName kLanguages[] = {
    {"en", Language::english, "English"},
    {"ru", Language::russian, "Русский"},
};
// Setting this bit turns an ASCII capital into its small letter, so 'R' (0x52) becomes 'r' (0x72).
constexpr char kCaseBit = 0x20;

// "ru_RU.UTF-8", "ru", "en_GB@euro": the language is the part before '_', '.' or '@'.
std::optional<Language> languageOfLocale(std::string_view locale)
{
    // "ru_RU.UTF-8" becomes "ru", and a name with none of these marks is taken whole. The case is
    // not folded, so "RU" matches nothing.
    return languageNamed(locale.substr(0, locale.find_first_of("_.@")));
}

// "ru-RU", "EN", "en-Latn-GB", "ru_RU": the language is the first subtag,
// whatever its case.
std::optional<Language> languageOfTag(std::string_view tag)
{
    // "EN-GB" gives "EN", which the loop below lowers to "en".
    std::string primary(tag.substr(0, tag.find_first_of("-_")));
    for (char &c : primary)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c | kCaseBit);
    return languageNamed(primary);
}

const char *fromProcess(const char *name) { return std::getenv(name); }

} // namespace

std::optional<Language> languageNamed(std::string_view name)
{
    for (const LanguageName &entry : kLanguages)
        if (entry.code == name)
            return entry.language;
    return std::nullopt;
}

std::string_view languageCode(Language language)
{
    for (const LanguageName &entry : kLanguages)
        if (entry.language == language)
            return entry.code;
    // A language missing from the table falls back to the first entry.
    return kLanguages[0].code;
}

std::string_view languageOwnName(Language language)
{
    for (const LanguageName &entry : kLanguages)
        if (entry.language == language)
            return entry.ownName;
    return kLanguages[0].ownName;
}

std::vector<std::string_view> listItems(std::string_view list, char separator)
{
    std::vector<std::string_view> items;
    for (std::string_view rest = list; !rest.empty();) {
        const std::size_t end = rest.find(separator);
        items.push_back(rest.substr(0, end));
        // A trailing separator adds no empty item, but doubled ones do, so "ru::en" gives "ru", ""
        // and "en".
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return items;
}

Language preferredLanguage(std::span<const std::string_view> tags)
{
    for (const std::string_view tag : tags)
        if (const std::optional<Language> language = languageOfTag(tag))
            return *language;
    return Language::english;
}

Language languageFromEnvironment(const char *(*variable)(const char *))
{
    // LANGUAGE lists the user's languages in order: the first we speak wins.
    const char *list = variable("LANGUAGE");
    // An empty item names no language and is skipped, as is an unset LANGUAGE.
    for (const std::string_view name : listItems(list ? list : "", ':'))
        if (const std::optional<Language> language = languageOfLocale(name))
            return *language;
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = variable(name);
        // The first non-empty variable settles the matter. LC_ALL=de_DE gives English even when
        // LANG is ru_RU.
        if (value && *value)
            return languageOfLocale(value).value_or(Language::english);
    }
    return Language::english;
}

Language sessionLanguage() { return languageFromEnvironment(fromProcess); }

} // namespace lab3
