#pragma once

#include "form/formevents.h"
#include "sim/lineview.h"
#include "sim/speedfield.h"

#include <optional>
#include <string>
#include <string_view>

namespace lab3 {

// What the speed field asks of the text box that shows it.
class FieldBoxView {
public:
    virtual ~FieldBoxView() = default;
    // The box shows `text` from now on.
    virtual void showText(std::string_view text, FieldWrite how) = 0;
    // Selects from anchor to position, the caret at position (UTF-16 units
    // of the box's text); anchor equal to position only places the caret.
    virtual void select(int anchor, int position) = 0;
    // Copy or cut of a whole long text, which the box does not hold.
    virtual void copyText(std::string_view text) = 0;
};

// The speed field as its text box sees it. The box keeps caret, selection,
// its own undo steps and the clipboard; the field keeps the text. A text too
// long for a box to lay out on every change is shown through a window of it
// (LineView): the box holds the window, edits in it change the field's text
// in place, keys that must reach past it (Home, End, Undo, Copy and Cut of
// the whole text) are taken here, and the short text that a long paste
// replaced is its one undo step. Every position from the box is in UTF-16
// units of the text it shows.
class FieldBox {
public:
    FieldBox(SpeedField &field, FieldBoxView &view);

    // What the box shows: the whole text, or the window over a long one.
    std::string_view boxText() const;
    bool windowed() const { return view_.windowed(); }
    bool wholeSelected() const { return wholeSelected_; }
    // Whether undo brings back the short text that a long paste replaced.
    bool undoesLongPaste() const { return beforeLong_.has_value(); }

    // The box's text after it changed: a user's edit, or (userEdit false) a
    // text that replaced it as a whole.
    void edited(std::string_view boxText, int cursor, bool userEdit);
    // The whole of the box's text is selected, or not any more.
    void selectionChanged(bool wholeBoxSelected);
    // The caret moved; near a hidden part of a long text the window slides.
    void cursorMoved(int cursor, bool hasSelection);
    // A paste at the box's selection. False: a short text, which the box
    // pastes itself as usual; the text is then left as it was, for the box.
    bool paste(std::string &&text, const BoxSelection &at);
    // Home, End, Undo, Copy and Cut in a long text; whether it took the key.
    bool key(Key key, bool boxCanUndo);
    // Entering by Tab or through the arrows selects the whole text.
    void selectAll();

private:
    // The box's state before a paste made the text long: that paste's undo.
    struct ShortState {
        std::string text;
        BoxSelection selection;
    };

    void writeStep(const std::string &text);
    bool load(std::string text, std::size_t caret);
    void showWindow(std::size_t caret);
    void finishChange(bool changed);
    void undoLongPaste();

    SpeedField &field_;
    FieldBoxView &box_;
    LineView view_;
    std::optional<ShortState> beforeLong_;
    bool wholeSelected_ = false; // a long text's window all selected: the whole text is
    // Memory freed on the way (a long text gone, the blocks a long paste was
    // read into) is given back once the field has let go.
    bool releasePending_ = false;
};

// UTF-16 units of a UTF-8 text, and the byte offset of a position in it.
int utf16Length(std::string_view utf8);
std::size_t utf8Offset(std::string_view utf8, int utf16Position);

} // namespace lab3
