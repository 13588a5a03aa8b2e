#include "trace/script.h"


#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

namespace lab3 {
namespace {

constexpr std::string_view kBlanks = " \t\r";
// Keeps every time in microseconds within 64 bits.
constexpr std::uint64_t kMaxTimeMs = std::numeric_limits<std::uint64_t>::max() / 1000;
constexpr std::string_view kActions = "start, stop, speed TEXT, key KEY, type TEXT, paste TEXT, press ARROW, release or end";
constexpr std::string_view kKeyNames[] = {"tab", "backtab", "enter", "space", "escape", "up",
                                          "down", "left", "right", "home", "end", "backspace"};
constexpr std::string_view kArrowNames[] = {"up", "down"};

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

std::optional<ScriptAction::Kind> kindNamed(std::string_view word)
{
    if (word == "start")
        return ScriptAction::Kind::start;
    if (word == "stop")
        return ScriptAction::Kind::stop;
    if (word == "speed")
        return ScriptAction::Kind::speed;
    if (word == "end")
        return ScriptAction::Kind::end;
    if (word == "key")
        return ScriptAction::Kind::key;
    if (word == "type")
        return ScriptAction::Kind::type;
    if (word == "paste")
        return ScriptAction::Kind::paste;
    if (word == "press")
        return ScriptAction::Kind::press;
    if (word == "release")
        return ScriptAction::Kind::release;
    return std::nullopt;
}

std::variant<ScriptAction, std::string> parseAction(std::string_view text, std::uint64_t earliestMs)
{
    const auto [timeWord, rest] = splitWord(text);
    ScriptAction action;
    const auto [end, error] = std::from_chars(timeWord.data(), timeWord.data() + timeWord.size(), action.atMs);
    if (error != std::errc() || end != timeWord.data() + timeWord.size() || action.atMs > kMaxTimeMs)
        return "expected a time in whole milliseconds, found " + quoted(timeWord);
    if (action.atMs < earliestMs)
        return "expected a time of at least " + std::to_string(earliestMs) + " ms (the previous action's), found "
               + quoted(timeWord);

    const auto [kindWord, argument] = splitWord(rest);
    const std::optional<ScriptAction::Kind> kind = kindNamed(kindWord);
    if (!kind)
        return "expected " + std::string(kActions) + " after the time, found "
               + (kindWord.empty() ? std::string("nothing") : quoted(kindWord));
    action.kind = *kind;
    using Kind = ScriptAction::Kind;
    // Named again: emscripten's clang 14 cannot capture a structured binding.
    const auto oneOf = [&, &argument = argument, &kindWord = kindWord](std::span<const std::string_view> names,
                                                                      std::string_view what)
        -> std::optional<std::string> {
        if (std::find(names.begin(), names.end(), argument) != names.end())
            return std::nullopt;
        std::string expected;
        for (const std::string_view name : names)
            expected += (expected.empty() ? "" : ", ") + std::string(name);
        return "expected " + std::string(what) + " (" + expected + ") after " + std::string(kindWord) + ", found "
               + (argument.empty() ? std::string("nothing") : quoted(argument));
    };
    if (action.kind == Kind::key || action.kind == Kind::press) {
        if (auto message = oneOf(action.kind == Kind::key ? std::span<const std::string_view>(kKeyNames)
                                                          : std::span<const std::string_view>(kArrowNames),
                                 action.kind == Kind::key ? "a key" : "an arrow"))
            return *message;
        action.text = std::string(argument);
    } else if (action.kind == Kind::speed || action.kind == Kind::type || action.kind == Kind::paste)
        action.text = std::string(argument);
    else if (!argument.empty())
        return "expected nothing after " + std::string(kindWord) + ", found " + quoted(argument);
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
        text = text.substr(0, text.find('#'));

        while (!text.empty()) {
            const std::size_t semicolon = text.find(';');
            const std::string_view actionText = trim(text.substr(0, semicolon));
            text = semicolon == std::string_view::npos ? std::string_view() : text.substr(semicolon + 1);
            if (actionText.empty())
                continue;
            if (!actions.empty() && actions.back().kind == ScriptAction::Kind::end)
                return ScriptError{line, "expected nothing after end, found " + quoted(actionText)};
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
