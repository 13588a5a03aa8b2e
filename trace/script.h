#pragma once

#include "trace/recorder.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lab3 {

// A script of timed user actions for a run on the virtual clock, one action
// per line or several separated by ";", "#" starting a comment:
//   TIME start | TIME stop | TIME speed TEXT | TIME end
// TIME is whole milliseconds since the window was created, never less than
// the previous action's; TEXT is the speed field's text (the rest of the
// action, trimmed; it may be empty). `end` ends the run and must come last;
// without it the run ends at the last action.
struct ScriptAction {
    enum class Kind { start, stop, speed, end };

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

// Runs the cycle from the window's creation through the actions on a virtual
// clock and returns the ideal trace, ending at the last action.
Trace runScript(const std::vector<ScriptAction> &actions);

} // namespace lab3
