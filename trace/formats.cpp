#include "trace/formats.h"

#include "trace/csv.h"
#include "trace/svg.h"
#include "trace/vcd.h"

#include "i18n/words.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace lab3 {
namespace {

// A writer that takes no options.
template <void (*write)(const Trace &, std::ostream &)>
void withoutOptions(const Trace &trace, std::ostream &out, const TraceOptions &)
{
    write(trace, out);
}

void vcdWithOptions(const Trace &trace, std::ostream &out, const TraceOptions &options)
{
    writeVcd(trace, out, options.halfPeriod);
}

// In the order the help texts and the page offer them.
constexpr TraceFormat kFormats[] = {
    {"vcd", ".vcd", N_("value change dump"), "text/plain", vcdWithOptions},
    {"csv", ".csv", N_("table"), "text/csv", withoutOptions<writeCsv>},
    {"svg", ".svg", N_("timing diagram"), "image/svg+xml", withoutOptions<writeSvg>},
};

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    // Not std::ranges: the browser build's library has none of its algorithms.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return lower(x) == lower(y); });
}

// "x, y or z": each format as `item` words it.
template <typename Item>
std::string listed(Item item)
{
    std::string text;
    for (std::size_t i = 0; i < std::size(kFormats); ++i) {
        if (i > 0)
            text += i + 1 == std::size(kFormats) ? localized(" or ") : ", ";
        text += item(kFormats[i]);
    }
    return text;
}

} // namespace

std::span<const TraceFormat> traceFormats() { return kFormats; }

const TraceFormat *traceFormatFor(std::string_view fileName)
{
    const std::size_t slash = fileName.rfind('/');
    const std::size_t base = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = fileName.rfind('.');
    // No dot in the base name, or only a dot and an extension: no file's format.
    if (dot == std::string_view::npos || dot <= base)
        return nullptr;
    const std::string_view extension = fileName.substr(dot);
    const auto format = std::find_if(std::begin(kFormats), std::end(kFormats), [extension](const TraceFormat &f) {
        return sameIgnoringCase(f.extension, extension);
    });
    return format == std::end(kFormats) ? nullptr : format;
}

void writeTrace(const Trace &trace, const TraceFormat &format, std::ostream &out, const TraceOptions &options)
{
    format.write(trace, out, options);
}

std::string traceExtensions(std::string_view prefix)
{
    return listed([prefix](const TraceFormat &format) {
        std::string text(prefix);
        text += format.extension;
        return text;
    });
}

std::string traceFormatDescriptions()
{
    return listed([](const TraceFormat &format) {
        // The article by the first letter, enough for these names.
        const bool vowel = std::string_view("aeiou").find(format.description.front()) != std::string_view::npos;
        return substituted(localized(vowel ? N_("an %1 (%2)") : N_("a %1 (%2)")),
                           {localized(format.description), format.extension});
    });
}

} // namespace lab3
