#pragma once

#include "form/formevents.h"
#include "sim/spinarrows.h"

#include <string>
#include <string_view>

namespace lab3 {

// What the page's DOM reports of a key press: KeyboardEvent.key and its
// modifiers, and whether the speed field's <input> has edits of its own to
// undo (document.queryCommandEnabled('undo')).
struct DomKey {
    std::string key;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    bool boxCanUndo = false;
};

// The form's key for a DOM key press: the named keys by their DOM names,
// Home and End only without modifiers, Ctrl or Meta with Z, C or X as undo,
// copy and cut; any other key types the one character its name is, if it is
// one.
KeyPress keyPressOf(const DomKey &dom);

// The names the page and the core share for the form's controls ("start",
// "stop", "speed", "none") and the field's arrows ("up", "down", "none").
std::string_view controlName(Control control);
Control controlNamed(std::string_view name);
SpinArrows::Arrow arrowNamed(std::string_view name);

} // namespace lab3
