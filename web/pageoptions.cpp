#include "web/pageoptions.h"

#include "sim/speedtext.h"

#include <string_view>

namespace lab3 {
namespace {

// A value quoted in a warning: a long one by its start.
constexpr std::size_t kQuotedBytes = 40;
constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuation = 0x80;

// "lab3: zoom takes a whole number from 1 to 4, not '7': ignored", a long
// value quoted by its start.
std::string ignored(std::string_view name, std::string_view takes, std::string_view value)
{
    std::string_view shown = value;
    if (value.size() > kQuotedBytes) {
        std::size_t end = kQuotedBytes;
        while (end > 0 && (static_cast<unsigned char>(value[end]) & kContinuationMask) == kContinuation)
            --end;
        shown = value.substr(0, end);
    }
    std::string warning("lab3: ");
    for (const std::string_view part : {name, std::string_view(" takes "), takes, std::string_view(", not '"), shown,
                                        shown.size() < value.size() ? std::string_view("…") : std::string_view(),
                                        std::string_view("': ignored")})
        warning.append(part);
    return warning;
}

} // namespace

std::optional<std::string> PageOptions::take(std::string_view name, std::string_view value)
{
    if (name == "speed") {
        // The field reads it when it gets it; only a text it reads as a
        // number is worth putting there.
        if (!parseSpeedText(value))
            return ignored(name, "a number as the speed field reads it", value);
        speedText = std::string(value);
    } else if (name == "palette") {
        const NamedPalette *named = paletteNamed(value);
        if (!named)
            return ignored(name, paletteChoices(), value);
        palette = named;
    } else if (name == "zoom") {
        const std::optional<int> factor = zoomNamed(value);
        if (!factor)
            return ignored(name, zoomChoices(), value);
        zoom = *factor;
    } else if (name == "embed") {
        if (value != "1" && value != "0")
            return ignored(name, "1 or 0", value);
        embed = value == "1";
    } else if (name == "lang") {
        const std::optional<Language> named = languageNamed(value);
        if (!named)
            return ignored(name, "'ru' or 'en'", value);
        language = named;
    } else if (name == "captions") {
        // As the desktop's --captions: the designed ones unless asked.
        if (value != "en")
            return ignored(name, "'en'", value);
        captions = CaptionSet::english;
    }
    return std::nullopt;
}

Language PageOptions::languageFor(std::span<const std::string_view> preferred) const
{
    return language.value_or(preferredLanguage(preferred));
}

} // namespace lab3
