#pragma once

namespace lab3 {

// Reading the system's font configuration (on Debian some fifty XML files,
// parsed by fontconfig) is the largest single cost of the window's start-up.
// It needs no display, so the program starts it on a thread of its own as it
// starts and the toolkit connects to the display meanwhile; the window's first
// font waits for what is left of it. The toolkit then finds the
// configuration loaded.

// Starts reading it; later calls do nothing.
void preloadFontConfiguration();

// Returns once the reading started above has ended; at once when none was
// started.
void awaitFontConfiguration();

} // namespace lab3
