/*
 * Plays a plain text box for the speed field on top of a FormSession, so scripted keys, typing and
 * pastes edit the field the way a real box would. It keeps its own copy of the text plus an anchor
 * and a caret. Both are counted in the units of utf16Length, and utf8Offset turns them into byte
 * offsets when the text is spliced. The constructor registers it as a listener of the session and
 * the destructor removes it. The session then pushes shown text and selections in through
 * fieldTextShown and fieldSelected, while every edit made here is reported back through
 * fieldEdited and fieldCursorMoved.
 */
#include "form/scriptbox.h"

#include <algorithm>
#include <cstdlib>

namespace lab3 {

namespace {

// Encodes one code point as one to four UTF-8 bytes, chosen by its range; for example U+00E9
// becomes 0xC3 0xA9.
std::string utf8Of(char32_t ch)
{
    std::string out;
    if (ch < 0x80) {
        out += char(ch);
    } else if (ch < 0x800) {
        out += char(0xC0 | (ch >> 6));
        out += char(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += char(0xE0 | (ch >> 12));
        out += char(0x80 | ((ch >> 6) & 0x3F));
        out += char(0x80 | (ch & 0x3F));
    } else {
        out += char(0xF0 | (ch >> 18));
        out += char(0x80 | ((ch >> 12) & 0x3F));
        out += char(0x80 | ((ch >> 6) & 0x3F));
        out += char(0x80 | (ch & 0x3F));
    }
    return out;
}

// The characters of a UTF-8 text, one code point each.
std::u32string codePoints(std::string_view text)
{
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The sequence length comes from the lead byte alone. A stray continuation byte is taken
        // as a one-byte character.
        const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07
        // for four.
        char32_t ch = length == 1 ? lead : lead & (0x3F >> (length - 1));
        // Continuation bytes past the end of the text are not read, so a truncated sequence yields
        // the bits gathered so far.
        for (int k = 1; k < length && i + std::size_t(k) < text.size(); ++k)
            ch = (ch << 6) | (static_cast<unsigned char>(text[i + std::size_t(k)]) & 0x3F);
        out += ch;
        // This may step past the end on a truncated sequence, which simply ends the loop.
        i += std::size_t(length);
    }
    return out;
}

} // namespace

// The box starts from the session's current field text, so the form must already exist when a
// ScriptBox is built.
ScriptBox::ScriptBox(FormSession &session) : session_(session), box_(session.fieldBox().boxText())
{
    // From here on the session reports shown text and selections to this object.
    session_.listeners().add(this);
}

ScriptBox::~ScriptBox() { session_.listeners().remove(this); }

void ScriptBox::fieldTextShown(std::string_view text, FieldWrite how)
{
    box_ = std::string(text);
    // Any text the session shows resets the selection to the start.
    anchor_ = position_ = 0;
    // A text box reports a text written into it as its own change.
    if (how == FieldWrite::edit)
        session_.fieldEdited(box_, utf16Length(box_), false);
}

void ScriptBox::fieldSelected(int anchor, int position)
{
    anchor_ = anchor;
    position_ = position;
    // Tells the session whether the whole non-empty text is selected. For "200", anchor 3 and
    // position 0 give start 0 and length 3, so the result is true.
    session_.fieldSelectionChanged(std::min(anchor, position) == 0
                                   && std::abs(position - anchor) == utf16Length(box_) && !box_.empty());
}

BoxSelection ScriptBox::selection() const
{
    const int start = std::min(anchor_, position_);
    // The result holds the caret, the selection's start and its length; anchor 4 with position 1
    // gives {1, 1, 3}.
    return {position_, start, std::abs(position_ - anchor_)};
}

void ScriptBox::moveCaret(int position)
{
    // Going through fieldSelected collapses the selection and tells the session about it before
    // the cursor move is reported.
    fieldSelected(position, position);
    session_.fieldCursorMoved(position, false);
}

// Replaces the selection, as typing and a box's own paste do.
void ScriptBox::insert(std::string_view text)
{
    const BoxSelection at = selection();
    // Selection positions are in utf16Length units and are turned into byte offsets before the
    // splice.
    const std::size_t from = utf8Offset(box_, at.start);
    const std::size_t to = utf8Offset(box_, at.start + at.length);
    box_.replace(from, to - from, text);
    const int caret = at.start + utf16Length(text);
    anchor_ = position_ = caret;
    // Typing, deleting and pasting through the box pass true here, where replace and a shown text
    // pass false.
    session_.fieldEdited(box_, caret, true);
    session_.fieldCursorMoved(position_, false);
}

void ScriptBox::click(Control control)
{
    session_.focusTaken(control);
    session_.click(control);
}

void ScriptBox::key(const KeyPress &key)
{
    // The session sees every key first; only keys it leaves unhandled reach the box or a button.
    if (session_.key(key) == KeyOutcome::handled)
        return;
    // Text editing happens only while the speed field has the focus. On any other control only
    // Space does anything.
    if (session_.focus() != Control::speed) {
        if (key.key == Key::space)
            session_.click(session_.focus()); // the button's own press and release
        return;
    }
    switch (key.key) {
    case Key::home:
        moveCaret(0);
        return;
    case Key::end:
        moveCaret(utf16Length(box_));
        return;
    case Key::left:
        // With no selection, Left steps one position back and stops at 0. With a selection it
        // collapses to the selection's start, so anchor 2 and position 5 give 2.
        moveCaret(std::max(0, std::min(anchor_, position_) - (anchor_ == position_ ? 1 : 0)));
        return;
    case Key::right:
        // Mirrors Left: one step forward up to the text's end, or a jump to the selection's end.
        moveCaret(std::min(utf16Length(box_), std::max(anchor_, position_) + (anchor_ == position_ ? 1 : 0)));
        return;
    default:
        break;
    }
    // Backspace with no selection first selects the character before the caret and then deletes it
    // by inserting nothing. At position 0 it still reports an edit that changes nothing.
    if (key.typed == U"\b") {
        if (anchor_ == position_ && position_ > 0)
            anchor_ = position_ - 1;
        insert({});
    } else if (!key.typed.empty() && !key.shortcut && key.typed[0] >= U' ') {
        std::string text;
        for (const char32_t ch : key.typed)
            text += utf8Of(ch);
        insert(text);
    }
}

void ScriptBox::type(std::string_view text)
{
    // Each code point becomes its own Key::other press, so the session gets a chance to handle it
    // before the box does.
    for (const char32_t ch : codePoints(text))
        key(KeyPress{Key::other, std::u32string(1, ch), false, false, false});
}

void ScriptBox::paste(std::string text)
{
    // A paste does nothing unless the speed field has the focus.
    if (session_.focus() != Control::speed)
        return;
    if (!session_.fieldPaste(std::move(text), selection()))
        insert(text); // short: untouched, pasted as the box's own
}

void ScriptBox::replace(std::string text)
{
    box_ = std::move(text);
    // A text replaced from outside leaves the caret at its end with nothing selected.
    anchor_ = position_ = utf16Length(box_);
    session_.fieldEdited(box_, position_, false);
}

} // namespace lab3
