#pragma once

#include <string>

namespace lab3 {

// The form's controls by what they do. The layout table names them by their
// components (Button1, Button2, SpinEdit1); controlOf() joins the two.
enum class Control { none, start, stop, speed };

// The keys the form's rules tell apart; the faces translate their own key
// events into these, shortcuts included (Ctrl+Z is undo wherever the
// platform says so).
enum class Key { tab, left, right, up, down, enter, space, escape, home, end, undo, copy, cut, other };

// A key press while the form has the keyboard focus.
struct KeyPress {
    Key key = Key::other;
    std::u32string typed; // the text the key would type
    bool shift = false;
    bool shortcut = false; // Ctrl, Alt or Meta held
    // The speed field's box has steps of its own to undo (its edits within
    // the text it shows).
    bool boxCanUndo = false;
};

// handled: the form took the key and the face drops it. passOn: the face's
// own control does with it what it always does (the text box edits, a push
// button presses on Space).
enum class KeyOutcome { handled, passOn };

// Why the focus moved. Entering the speed field by Tab or through a press on
// its arrows selects its whole text; a pointer click into it does not.
enum class FocusReason { tab, backtab, arrowKey, fieldArrow, pointer, activation };

// Where the speed field's box stands, in UTF-16 code units of the text it
// shows, as text boxes count (Qt's and the browser's alike).
struct BoxSelection {
    int cursor = 0;
    int start = 0;  // the selection's start; the cursor when nothing is selected
    int length = 0;
};

// How the box takes a text the form writes into it: as one undoable edit (a
// step), or replacing the text and its undo history (a window over a long
// text, a long text taken back).
enum class FieldWrite { edit, replace };

} // namespace lab3
