/*
 * Parses a script of timed user actions into ScriptAction records, or into the first ScriptError
 * with its 1-based line number. parseScript cuts the text into lines and drops everything from
 * "#". It then splits each line at ";" and hands each trimmed, non-empty piece to parseAction,
 * which reads the time, the action word and its argument. Each action's time must be at least the
 * previous one's, and nothing may follow an end action.
 */
#include "trace/script.h"

#include "i18n/words.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <utility>

namespace lab3 {
namespace {

// Only space, tab and carriage return count as blanks, so a CRLF line loses its "\r" in trim;
// newlines are split off earlier in parseScript.
constexpr std::string_view kBlanks = " \t\r";
// Keeps every time in microseconds within 64 bits.
constexpr std::uint64_t kMaxTimeMs = std::numeric_limits<std::uint64_t>::max() / 1000;
// N_ only marks this for translation; it goes through localized where the message is built.
constexpr std::string_view kActions =
    N_("start, stop, speed TEXT, key KEY, type TEXT, paste TEXT, press ARROW, release or end");
constexpr std::string_view kKeyNames[] = {"tab", "backtab", "enter", "space", "escape", "up",
                                          "down", "left", "right", "home", "end", "backspace"};
constexpr std::string_view kArrowNames[] = {"up", "down"};

// Gives an empty view when the text is all blanks; otherwise, e.g., "  5 start\r" becomes "5
// start".
std::string_view trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The first word and the rest after it, trimmed.
std::pair<std::string_view, std::string_view> splitWord(std::string_view text)
{
    // The caller passes trimmed text, since a leading blank would give an empty first word; with
    // no blank, as in "release", the rest is empty.
    const std::size_t end = text.find_first_of(kBlanks);
    if (end == std::string_view::npos)
        return {text, {}};
    return {text.substr(0, end), trim(text.substr(end))};
}

std::string quoted(std::string_view text)
{
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "'" + string.
    std::string out = "'";
    out += text;
    out += '\'';
    return out;
}

// What was found instead: the word quoted, or nothing.
std::string found(std::string_view word) { return word.empty() ? localizedString("nothing") : quoted(word); }

// The match is exact and case-sensitive; an empty or unknown word gives nullopt, which parseAction
// reports.
std::optional<ScriptAction::Kind> kindNamed(std::string_view word)
{
    using Kind = ScriptAction::Kind;
    constexpr std::pair<std::string_view, Kind> kKinds[] = {
        {"start", Kind::start}, {"stop", Kind::stop},   {"speed", Kind::speed},     {"end", Kind::end},
        {"key", Kind::key},     {"type", Kind::type},   {"paste", Kind::paste},     {"press", Kind::press},
        {"release", Kind::release},
    };
    for (const auto &[name, kind] : kKinds)
        if (name == word)
            return kind;
    return std::nullopt;
}

// Why `argument` is none of `names`, or nothing when it is one of them.
std::optional<std::string> notOneOf(std::string_view argument, std::span<const std::string_view> names,
                                    std::string_view what, std::string_view action)
{
    // The argument is the whole trimmed rest of the action, so "tab x" after key matches nothing
    // and is rejected.
    if (std::find(names.begin(), names.end(), argument) != names.end())
        return std::nullopt;
    std::string expected;
    for (const std::string_view name : names)
        expected += (expected.empty() ? "" : ", ") + std::string(name);
    return substituted(localized("expected %1 (%2) after %3, found %4"),
                       {localized(what), expected, action, found(argument)});
}

std::variant<ScriptAction, std::string> parseAction(std::string_view text, std::uint64_t earliestMs)
{
    const auto [timeWord, rest] = splitWord(text);
    ScriptAction action;
    // from_chars into the unsigned field accepts only digits and must consume the whole word, so
    // "", "-5", "5ms" and values beyond 64 bits all fail here.
    const auto [end, error] = std::from_chars(timeWord.data(), timeWord.data() + timeWord.size(), action.atMs);
    if (error != std::errc() || end != timeWord.data() + timeWord.size() || action.atMs > kMaxTimeMs)
        return substituted(localized("expected a time in whole milliseconds, found %1"), {found(timeWord)});
    // Equal times pass, so "100 start; 100 stop" keeps both actions in script order.
    if (action.atMs < earliestMs)
        return substituted(localized("expected a time of at least %1 ms (the previous action's), found %2"),
                           {std::to_string(earliestMs), found(timeWord)});

    const auto [kindWord, argument] = splitWord(rest);
    const std::optional<ScriptAction::Kind> kind = kindNamed(kindWord);
    if (!kind)
        return substituted(localized("expected %1 after the time, found %2"), {localized(kActions), found(kindWord)});
    action.kind = *kind;
    using Kind = ScriptAction::Kind;
    // key and press take a word from a fixed list, while speed, type and paste keep the rest as
    // text, even when it is empty; every other kind must have nothing after it. For example, "250
    // press up" gives 250, press, "up", but "250 start now" fails.
    if (action.kind == Kind::key || action.kind == Kind::press) {
        const bool key = action.kind == Kind::key;
        if (auto message = notOneOf(argument, key ? std::span<const std::string_view>(kKeyNames)
                                                  : std::span<const std::string_view>(kArrowNames),
                                    key ? N_("a key") : N_("an arrow"), kindWord))
            return *message;
        action.text = std::string(argument);
    } else if (action.kind == Kind::speed || action.kind == Kind::type || action.kind == Kind::paste)
        action.text = std::string(argument);
    else if (!argument.empty())
        return substituted(localized("expected nothing after %1, found %2"), {kindWord, found(argument)});
    return action;
}

} // namespace

std::span<const std::string_view> scriptKeyNames() { return kKeyNames; }

std::variant<std::vector<ScriptAction>, ScriptError> parseScript(std::string_view script)
{
    std::vector<ScriptAction> actions;
    int line = 0;
    while (!script.empty() || line == 0) {
        ++line;
        const std::size_t newline = script.find('\n');
        std::string_view text = script.substr(0, newline);
        script = newline == std::string_view::npos ? std::string_view() : script.substr(newline + 1);
        // Cut before the ";" split, so the TEXT of type or paste can hold neither "#" nor ";".
        text = text.substr(0, text.find('#'));

        while (!text.empty()) {
            const std::size_t semicolon = text.find(';');
            const std::string_view actionText = trim(text.substr(0, semicolon));
            text = semicolon == std::string_view::npos ? std::string_view() : text.substr(semicolon + 1);
            if (actionText.empty())
                continue;
            // Checked before parsing, so text after end is reported even when it would be a valid
            // action.
            if (!actions.empty() && actions.back().kind == ScriptAction::Kind::end)
                return ScriptError{line, substituted(localized("expected nothing after %1, found %2"),
                                                     {"end", found(actionText)})};
            auto parsed = parseAction(actionText, actions.empty() ? 0 : actions.back().atMs);
            if (auto *message = std::get_if<std::string>(&parsed))
                return ScriptError{line, std::move(*message)};
            actions.push_back(std::get<ScriptAction>(std::move(parsed)));
            actions.back().line = line;
        }
    }
    return actions;
}

} // namespace lab3
