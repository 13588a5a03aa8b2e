#pragma once

#include "trace/recorder.h"
#include "trace/script.h"

#include <vector>

namespace lab3 {

// Runs the form from the window's creation through a script's actions on a
// virtual clock, as a user's clicks, keys and pastes would, and returns the
// ideal trace, ending at the last action.
Trace runScript(const std::vector<ScriptAction> &actions);

} // namespace lab3
