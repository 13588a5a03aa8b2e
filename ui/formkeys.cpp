/*
 * Translates toolkit key events into the form's KeyPress and the form's focus reasons into the
 * toolkit's. The platform's standard bindings are checked before raw key codes, so a press that is
 * both a standard action and a plain key takes the standard meaning; keyPressOf then adds the
 * typed text and modifier flags.
 */
#include "ui/formkeys.h"

#include <initializer_list>

namespace lab3 {
namespace {

// True at the first standard key the event matches; false for an empty list.
bool matchesAny(const QKeyEvent &event, std::initializer_list<QKeySequence::StandardKey> keys)
{
    for (const QKeySequence::StandardKey key : keys)
        if (event.matches(key))
            return true;
    return false;
}

// The platform's own bindings first: Ctrl+Z is undo wherever it says so.
Key keyOf(const QKeyEvent &event)
{
    using Seq = QKeySequence;
    if (matchesAny(event, {Seq::MoveToStartOfLine, Seq::MoveToStartOfBlock, Seq::MoveToStartOfDocument}))
        return Key::home;
    if (matchesAny(event, {Seq::MoveToEndOfLine, Seq::MoveToEndOfBlock, Seq::MoveToEndOfDocument}))
        return Key::end;
    if (event.matches(Seq::Undo))
        return Key::undo;
    if (event.matches(Seq::Copy))
        return Key::copy;
    if (event.matches(Seq::Cut))
        return Key::cut;
    switch (event.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return Key::tab;
    case Qt::Key_Left:
        return Key::left;
    case Qt::Key_Right:
        return Key::right;
    case Qt::Key_Up:
        return Key::up;
    case Qt::Key_Down:
        return Key::down;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Key::enter;
    case Qt::Key_Space:
        return Key::space;
    case Qt::Key_Escape:
        return Key::escape;
    default:
        return Key::other;
    }
}

} // namespace

KeyPress keyPressOf(const QKeyEvent &event)
{
    KeyPress press;
    press.key = keyOf(event);
    press.typed = event.text().toStdU32String();
    // Backtab counts as shifted whatever the modifiers say, so Shift+Tab reaches the form as
    // Key::tab with shift set.
    press.shift = event.key() == Qt::Key_Backtab || (event.modifiers() & Qt::ShiftModifier);
    // Any of Ctrl, Alt or Meta marks a shortcut; Shift alone does not.
    press.shortcut = event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return press;
}

Qt::FocusReason qtFocusReason(FocusReason reason)
{
    switch (reason) {
    case FocusReason::tab:
        return Qt::TabFocusReason;
    case FocusReason::backtab:
        return Qt::BacktabFocusReason;
    case FocusReason::arrowKey:
        // Moved by a key, as by Tab: the keyboard's focus frame shows.
        return Qt::TabFocusReason;
    case FocusReason::pointer:
        return Qt::MouseFocusReason;
    case FocusReason::activation:
        return Qt::ActiveWindowFocusReason;
    // fieldArrow has no toolkit counterpart and falls through to OtherFocusReason, as does any
    // value outside the enum.
    case FocusReason::fieldArrow:
        break;
    }
    return Qt::OtherFocusReason;
}

} // namespace lab3
