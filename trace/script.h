#pragma once

#include "trace/recorder.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lab3 {

// A script of timed user actions for a run on the virtual clock, one action
// per line or several separated by ";", "#" starting a comment:
//   TIME start | TIME stop       a click on Start or Stop
//   TIME speed TEXT              the speed field's whole text becomes TEXT
//   TIME key KEY                 a key press: tab, backtab, enter, space,
//                                escape, up, down, left, right, home, end
//                                or backspace
//   TIME type TEXT               each character of TEXT typed as a key
//   TIME paste TEXT              TEXT pasted into the speed field (Ctrl+V)
//   TIME press up|down           the left button held on a field arrow
//   TIME release                 ... and released over it
//   TIME end
// TIME is whole milliseconds since the window was created, never less than
// the previous action's; TEXT is the rest of the action, trimmed (it may be
// empty). `end` ends the run and must come last; without it the run ends at
// the last action.
struct ScriptAction {
    enum class Kind { start, stop, speed, key, type, paste, press, release, end };

    std::uint64_t atMs = 0;
    Kind kind = Kind::start;
    std::string text;
    int line = 0;

    friend bool operator==(const ScriptAction &, const ScriptAction &) = default;
};

// Where a script went wrong and what was expected there.
struct ScriptError {
    int line = 0;
    std::string message;
};

std::variant<std::vector<ScriptAction>, ScriptError> parseScript(std::string_view script);

// The key names a script knows, in the order of the key action's comment.
std::span<const std::string_view> scriptKeyNames();

} // namespace lab3
