// The page's DOM names for the form's keys, controls and arrows.
#include "web/domnames.h"

#include <gtest/gtest.h>

using namespace lab3;

namespace {

// Builds a DomKey with only the key name and the four modifiers set, leaving boxCanUndo at its
// default, and turns it into a KeyPress through keyPressOf, the same call the page's key handler
// goes through.
KeyPress pressOf(std::string key, bool shift = false, bool ctrl = false, bool alt = false, bool meta = false)
{
    DomKey dom;
    dom.key = std::move(key);
    dom.shift = shift;
    dom.ctrl = ctrl;
    dom.alt = alt;
    dom.meta = meta;
    return keyPressOf(dom);
}

} // namespace

// Each row pairs a DOM key name with the Key it becomes, and none of these presses counts as a
// shortcut; names outside the form's set, such as Backspace and F5, become Key::other rather than
// being refused.
TEST(DomNames, NamedKeysAreTheFormsKeys)
{
    const std::pair<const char *, Key> rows[] = {
        {"Tab", Key::tab},     {"ArrowLeft", Key::left},   {"ArrowRight", Key::right}, {"ArrowUp", Key::up},
        {"ArrowDown", Key::down}, {"Enter", Key::enter},   {" ", Key::space},          {"Escape", Key::escape},
        {"Home", Key::home},   {"End", Key::end},          {"Backspace", Key::other},  {"F5", Key::other},
    };
    for (const auto &[dom, key] : rows) {
        SCOPED_TRACE(dom);
        const KeyPress press = pressOf(dom);
        EXPECT_EQ(press.key, key);
        EXPECT_FALSE(press.shortcut);
    }
}

// A key name of exactly one character is decoded from UTF-8 into typed: the four UTF-8 bytes of
// the emoji give a single char32_t. Longer names such as Enter or Dead, and the empty name, type
// nothing, and a typed letter still has the key other.
TEST(DomNames, AKeyOfOneCharacterTypesIt)
{
    EXPECT_EQ(pressOf("5").typed, U"5");
    EXPECT_EQ(pressOf(" ").typed, U" ");
    EXPECT_EQ(pressOf("\xC3\xA9").typed, U"\u00E9");            // é
    EXPECT_EQ(pressOf("\xE2\x82\xAC").typed, U"\u20AC");        // €
    EXPECT_EQ(pressOf("\xF0\x9F\x98\x80").typed, U"\U0001F600"); // an emoji, two UTF-16 units
    EXPECT_TRUE(pressOf("Enter").typed.empty());
    EXPECT_TRUE(pressOf("Dead").typed.empty());
    EXPECT_TRUE(pressOf("").typed.empty());
    EXPECT_EQ(pressOf("a").key, Key::other);
}

// Shift, Ctrl or Alt held with Home or End turns the press into Key::other.
TEST(DomNames, HomeAndEndOnlyWithoutModifiers)
{
    EXPECT_EQ(pressOf("Home", true).key, Key::other);
    EXPECT_EQ(pressOf("End", false, true).key, Key::other);
    EXPECT_EQ(pressOf("Home", false, false, true).key, Key::other);
}

// Undo, copy and cut need exactly Ctrl or Meta with the letter in either case: adding Shift or
// Alt, or using v, gives Key::other.
TEST(DomNames, CtrlOrMetaWithZCAndXUndoCopyAndCut)
{
    EXPECT_EQ(pressOf("z", false, true).key, Key::undo);
    EXPECT_EQ(pressOf("Z", false, true).key, Key::undo); // Caps Lock
    EXPECT_EQ(pressOf("z", false, false, false, true).key, Key::undo);
    EXPECT_EQ(pressOf("c", false, true).key, Key::copy);
    EXPECT_EQ(pressOf("x", false, false, false, true).key, Key::cut);
    EXPECT_TRUE(pressOf("c", false, true).shortcut);
    EXPECT_EQ(pressOf("z").key, Key::other);
    EXPECT_EQ(pressOf("z", true, true).key, Key::other);        // redo
    EXPECT_EQ(pressOf("z", false, true, true).key, Key::other); // AltGr
    EXPECT_EQ(pressOf("v", false, true).key, Key::other);       // the paste event's
    // Alt with a letter gives no Key of the form's, yet the press is still marked as a shortcut.
    EXPECT_TRUE(pressOf("a", false, false, true).shortcut);
}

// keyPressOf carries Shift and the box's own undo flag over to the KeyPress unchanged.
TEST(DomNames, TheBoxsOwnUndoAndShiftGoAlong)
{
    DomKey dom;
    dom.key = "Tab";
    dom.shift = true;
    dom.boxCanUndo = true;
    const KeyPress press = keyPressOf(dom);
    EXPECT_TRUE(press.shift);
    EXPECT_TRUE(press.boxCanUndo);
}

// controlName and controlNamed round-trip for all four controls, none included; a component name
// such as Button1 is no control's name and gives Control::none.
TEST(DomNames, ControlsAndArrowsByName)
{
    for (const Control control : {Control::none, Control::start, Control::stop, Control::speed})
        EXPECT_EQ(controlNamed(controlName(control)), control);
    EXPECT_EQ(controlName(Control::start), "start");
    EXPECT_EQ(controlName(Control::stop), "stop");
    EXPECT_EQ(controlName(Control::speed), "speed");
    EXPECT_EQ(controlNamed("Button1"), Control::none);
    EXPECT_EQ(arrowNamed("up"), SpinArrows::Arrow::up);
    EXPECT_EQ(arrowNamed("down"), SpinArrows::Arrow::down);
    EXPECT_EQ(arrowNamed("none"), SpinArrows::Arrow::none);
}
