#include "web/domnames.h"

#include <optional>

namespace lab3 {

namespace {

struct NamedKey {
    std::string_view dom;
    Key key;
};

// KeyboardEvent.key of the keys the form treats apart. A space is typed
// text as well, so the field's filter sees it.
constexpr NamedKey kNamedKeys[] = {
    {"Tab", Key::tab},         {"ArrowLeft", Key::left}, {"ArrowRight", Key::right}, {"ArrowUp", Key::up},
    {"ArrowDown", Key::down},  {"Enter", Key::enter},    {" ", Key::space},          {"Escape", Key::escape},
};

// Ctrl (Meta on a Mac) with these letters edits through the clipboard or undoes.
struct Shortcut {
    char letter;
    Key key;
};
constexpr Shortcut kShortcuts[] = {{'z', Key::undo}, {'c', Key::copy}, {'x', Key::cut}};
constexpr char kCaseBit = 0x20;

struct Named {
    std::string_view name;
    Control control;
};
constexpr Named kControls[] = {
    {"none", Control::none}, {"start", Control::start}, {"stop", Control::stop}, {"speed", Control::speed}};

constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuation = 0x80;
constexpr unsigned char kAsciiEnd = 0x80;
constexpr unsigned char kLeadOfThree = 0xE0;
constexpr unsigned char kLeadOfFour = 0xF0;
constexpr unsigned char kLeadOfTwoBits = 0x1F;
constexpr unsigned char kLeadOfThreeBits = 0x0F;
constexpr unsigned char kLeadOfFourBits = 0x07;
constexpr unsigned char kContinuationBits = 0x3F;
constexpr int kBitsPerContinuation = 6;

// The one code point a UTF-8 name is, if it is one: a key's name of more
// than one character (Backspace, F5, Dead) types nothing.
std::optional<char32_t> singleCodePoint(std::string_view utf8)
{
    if (utf8.empty())
        return std::nullopt;
    const auto lead = static_cast<unsigned char>(utf8.front());
    std::size_t length = 1;
    char32_t code = lead;
    if (lead >= kLeadOfFour) {
        length = 4;
        code = lead & kLeadOfFourBits;
    } else if (lead >= kLeadOfThree) {
        length = 3;
        code = lead & kLeadOfThreeBits;
    } else if (lead >= kAsciiEnd) {
        length = 2;
        code = lead & kLeadOfTwoBits;
    }
    if (utf8.size() != length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if ((byte & kContinuationMask) != kContinuation)
            return std::nullopt;
        code = (code << kBitsPerContinuation) | (byte & kContinuationBits);
    }
    return code;
}

} // namespace

KeyPress keyPressOf(const DomKey &dom)
{
    KeyPress press;
    press.shift = dom.shift;
    press.shortcut = dom.ctrl || dom.alt || dom.meta;
    press.boxCanUndo = dom.boxCanUndo;
    if (const auto typed = singleCodePoint(dom.key))
        press.typed = std::u32string(1, *typed);
    for (const NamedKey &named : kNamedKeys)
        if (dom.key == named.dom)
            press.key = named.key;
    const bool plain = !dom.shift && !press.shortcut;
    if (plain && dom.key == "Home")
        press.key = Key::home;
    else if (plain && dom.key == "End")
        press.key = Key::end;
    // With Shift, Ctrl+Z is redo and Ctrl+C the browser's inspector.
    const bool command = (dom.ctrl || dom.meta) && !dom.alt && !dom.shift;
    if (command && dom.key.size() == 1)
        for (const Shortcut &shortcut : kShortcuts)
            if ((dom.key.front() | kCaseBit) == shortcut.letter)
                press.key = shortcut.key;
    return press;
}

std::string_view controlName(Control control)
{
    for (const Named &named : kControls)
        if (named.control == control)
            return named.name;
    return "none";
}

Control controlNamed(std::string_view name)
{
    for (const Named &named : kControls)
        if (named.name == name)
            return named.control;
    return Control::none;
}

SpinArrows::Arrow arrowNamed(std::string_view name)
{
    if (name == "up")
        return SpinArrows::Arrow::up;
    if (name == "down")
        return SpinArrows::Arrow::down;
    return SpinArrows::Arrow::none;
}

} // namespace lab3
