#pragma once

#include <cstdint>
#include <vector>

// Xlib's macros (None, Status, Bool) clash with Qt and GoogleTest: Xlib
// stays inside x11window.cpp.
struct _XDisplay;

// What the tests and the measurements do to the program's window from
// outside, through the X server, where no window manager runs.
namespace lab3::x11 {

// An X window id (Xlib's Window); 0 is no window.
using WindowId = unsigned long;

// What a window manager sends for the close box: WM_PROTOCOLS with
// WM_DELETE_WINDOW.
void requestClose(_XDisplay *display, WindowId window);

// The pixels of an area of the window as 0xRRGGBB, row by row, read back
// with XGetImage; empty when the window cannot be read (gone or unmapped).
std::vector<std::uint32_t> readBack(_XDisplay *display, WindowId window, int x, int y, unsigned width,
                                    unsigned height);

} // namespace lab3::x11
