/*
 * Holds the one process-wide catalogue and looks messages up in it, returning the msgid unchanged
 * when there is no catalogue or no entry. substituted fills the positional markers %1 to %9 in a
 * looked-up pattern.
 */
#include "i18n/words.h"

#include <optional>

namespace lab3 {
namespace {

// Set once at start-up, before any face asks for a word.
std::optional<Catalogue> &current()
{
    // A function-local static is built on its first use, whatever the order in which files are
    // initialised.
    static std::optional<Catalogue> catalogue;
    return catalogue;
}

} // namespace

void useCatalogue(Catalogue catalogue) { current() = std::move(catalogue); }
void useNoCatalogue() { current().reset(); }

std::string_view localized(std::string_view msgid)
{
    // A returned translation points into the current catalogue and is valid only until the
    // catalogue is replaced or reset.
    return current() ? current()->lookup(msgid) : msgid;
}

std::string localizedString(std::string_view msgid) { return std::string(localized(msgid)); }

} // namespace lab3

namespace lab3 {

std::string substituted(std::string_view pattern, std::initializer_list<std::string_view> arguments)
{
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Only %1 to %9 count as markers; any other character picks the out-of-range index that
        // means "copy it literally".
        const std::size_t argument = i + 1 < pattern.size() && pattern[i] == '%' && pattern[i + 1] >= '1'
                && pattern[i + 1] <= '9'
            ? static_cast<std::size_t>(pattern[i + 1] - '1')
            : arguments.size();
        // A marker with no matching argument stays as text, so "%3" with two arguments is copied
        // as "%3".
        if (argument < arguments.size()) {
            text += arguments.begin()[argument];
            // Skips the marker's digit. For example, "%1 to %2 ms" with "5" and "9" gives "5 to 9
            // ms".
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

} // namespace lab3
