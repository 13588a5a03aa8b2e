#include "schematic/captions.h"

#include <algorithm>
#include <iterator>

namespace lab3 {
namespace {

// Beside the layout of components.def: the English for each Russian caption,
// worded to fit the rectangle the Russian was laid out in.
constexpr CaptionText kEnglishCaptions[] = {
    {Component::Label26, "\"Ready\""},
    {Component::Label30, "\"Control\""},
    {Component::Label24, "Gate C0"},
    {Component::Label28, "Out C0"},
    {Component::Label2, "Data exchange rate with the object"},
};

} // namespace

std::span<const CaptionText> captionsOf(CaptionSet set)
{
    if (set == CaptionSet::english)
        return kEnglishCaptions;
    return {};
}

std::string_view captionIn(Component component, CaptionSet set)
{
    const std::span<const CaptionText> captions = captionsOf(set);
    // Not std::ranges: the browser build's library has none of its algorithms.
    const auto found = std::find_if(captions.begin(), captions.end(),
                                    [component](const CaptionText &entry) { return entry.component == component; });
    return found == captions.end() ? record(component).caption : found->text;
}

Language captionLanguage(Component component, CaptionSet set)
{
    if (set != CaptionSet::designed)
        return Language::english;
    const std::span<const CaptionText> english = captionsOf(CaptionSet::english);
    const bool translated = std::any_of(english.begin(), english.end(),
                                        [component](const CaptionText &entry) { return entry.component == component; });
    return translated ? Language::russian : Language::english;
}

} // namespace lab3
