#include "form/fieldbox.h"

#include <algorithm>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lab3 {

namespace {

constexpr unsigned char kLeadOfFour = 0xF0;   // 4-byte sequences take two UTF-16 units
constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuation = 0x80;

bool continuation(char byte) { return (static_cast<unsigned char>(byte) & kContinuationMask) == kContinuation; }

int unitsOf(char lead) { return static_cast<unsigned char>(lead) >= kLeadOfFour ? 2 : 1; }

// glibc keeps freed blocks for reuse in its heap, where they stay resident;
// megabytes of a long text that is gone go back to the system.
void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace

int utf16Length(std::string_view utf8)
{
    int units = 0;
    for (const char byte : utf8)
        if (!continuation(byte))
            units += unitsOf(byte);
    return units;
}

std::size_t utf8Offset(std::string_view utf8, int utf16Position)
{
    std::size_t offset = 0;
    for (int units = 0; offset < utf8.size() && units < utf16Position;) {
        units += unitsOf(utf8[offset]);
        ++offset;
        while (offset < utf8.size() && continuation(utf8[offset]))
            ++offset;
    }
    return offset;
}

FieldBox::FieldBox(SpeedField &field, FieldBoxView &view) : field_(field), box_(view), view_(field.text())
{
    field_.setWriteText([this](const std::string &text) { writeStep(text); });
    view_.centreOn(0);
}

std::string_view FieldBox::boxText() const
{
    return view_.windowed() ? view_.window() : std::string_view(field_.text());
}

// A step's text, written as one undoable edit with the whole text selected
// after it. A long text it replaces is gone for the box's undo too.
void FieldBox::writeStep(const std::string &text)
{
    const bool wasWindowed = view_.windowed();
    view_.centreOn(text.size());
    beforeLong_.reset();
    wholeSelected_ = false;
    box_.showText(text, wasWindowed ? FieldWrite::replace : FieldWrite::edit);
    box_.select(0, utf16Length(text));
    if (wasWindowed)
        releaseFreedMemory();
}

void FieldBox::edited(std::string_view boxText, int cursor, bool userEdit)
{
    if (!view_.windowed() && !LineView::isLong(boxText)) {
        field_.textEdited(boxText);
        return;
    }
    const std::size_t caretInBox = utf8Offset(boxText, cursor);
    bool changed = false;
    if (!view_.windowed() || wholeSelected_ || !userEdit) {
        // A long text that came in through the box itself (typed past the
        // limit, dropped by an internal move), or the whole text replaced.
        changed = load(std::string(boxText), caretInBox);
    } else {
        // An edit in the window edits the field's text in place.
        const std::size_t caret = view_.windowStart() + caretInBox;
        changed = field_.editText(view_.windowStart(), view_.windowLength(), boxText);
        view_.windowEdited(boxText.size());
        if (!LineView::isLong(field_.text()))
            showWindow(caret); // short again: the box holds it whole
    }
    finishChange(changed);
}

void FieldBox::selectionChanged(bool wholeBoxSelected) { wholeSelected_ = view_.windowed() && wholeBoxSelected; }

void FieldBox::cursorMoved(int cursor, bool hasSelection)
{
    if (!view_.windowed() || hasSelection)
        return;
    const std::size_t inWindow = utf8Offset(view_.window(), cursor);
    if (view_.nearHiddenPart(inWindow))
        showWindow(view_.windowStart() + inWindow);
}

// A short text goes in through the box, as its own paste would. A long one
// would stall the box: the whole text is made here, in the field's own text
// when that is long already, and shown through a window; the paste is one
// undo step when the text before it was short.
bool FieldBox::paste(std::string &&pasted, const BoxSelection &at)
{
    if (!LineView::isLong(pasted))
        return false;
    const bool windowed = view_.windowed();
    const std::size_t start = windowed ? view_.windowStart() : 0;
    const std::string_view box = boxText();
    std::size_t from = start + utf8Offset(box, at.cursor);
    std::size_t to = from;
    if (wholeSelected_) {
        from = 0;
        to = field_.text().size();
    } else if (at.length > 0) {
        from = start + utf8Offset(box, at.start);
        to = start + utf8Offset(box, at.start + at.length);
    }
    const std::size_t caret = from + pasted.size();
    releasePending_ = true;
    if (windowed && !wholeSelected_) {
        const bool changed = field_.editText(from, to - from, pasted);
        showWindow(caret);
        finishChange(changed);
        return true;
    }
    // The pasted text is the bulk of the new one: it is kept, not copied, and
    // a short text before it is put around it.
    std::optional<ShortState> before;
    if (!windowed) {
        before = ShortState{std::string(box), at};
        const std::string &old = before->text;
        pasted.insert(0, old, 0, from).append(old, to);
    }
    const bool changed = load(std::move(pasted), caret);
    beforeLong_ = std::move(before);
    finishChange(changed);
    return true;
}

bool FieldBox::key(Key key, bool boxCanUndo)
{
    if (!view_.windowed())
        return false;
    switch (key) {
    case Key::home:
        showWindow(0);
        return true;
    case Key::end:
        showWindow(field_.text().size());
        return true;
    case Key::undo:
        // The box's own steps within the window first, then the paste that
        // made the text long. A step that would have to keep a long text
        // (the one a whole replacement removed) is not kept.
        if (boxCanUndo)
            return false;
        undoLongPaste();
        return true;
    case Key::copy:
    case Key::cut:
        if (!wholeSelected_)
            return false;
        box_.copyText(field_.text());
        if (key == Key::cut)
            finishChange(load(std::string(), 0));
        return true;
    default:
        return false;
    }
}

void FieldBox::selectAll() { box_.select(0, utf16Length(boxText())); }

void FieldBox::undoLongPaste()
{
    if (!beforeLong_)
        return;
    const ShortState state = std::move(*beforeLong_);
    const bool changed = load(state.text, 0);
    const BoxSelection &at = state.selection;
    if (at.length == 0)
        box_.select(at.cursor, at.cursor);
    else if (at.cursor == at.start)
        box_.select(at.start + at.length, at.start);
    else
        box_.select(at.start, at.start + at.length);
    finishChange(changed);
}

// Hands a whole text to the field and shows it in the box: itself when
// short, else a window of it. The box's undo history starts anew.
bool FieldBox::load(std::string text, std::size_t caret)
{
    const bool changed = field_.takeText(std::move(text));
    showWindow(caret);
    return changed;
}

void FieldBox::showWindow(std::size_t caret)
{
    const bool wasWindowed = view_.windowed();
    view_.centreOn(caret);
    releasePending_ = releasePending_ || (wasWindowed && !view_.windowed());
    beforeLong_.reset();
    wholeSelected_ = false;
    const std::string_view window = view_.window();
    box_.showText(window, FieldWrite::replace);
    const int position = utf16Length(window.substr(0, std::min(caret, field_.text().size()) - view_.windowStart()));
    box_.select(position, position);
}

// The change event, once the box shows the new text; once a long text is
// gone, or a long paste is in, the memory freed on the way is given back.
void FieldBox::finishChange(bool changed)
{
    if (changed)
        field_.textChanged();
    if (releasePending_) {
        releasePending_ = false;
        releaseFreedMemory();
    }
}

} // namespace lab3
