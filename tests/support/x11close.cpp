// The close box for the shell-script tests under Xvfb, where no window
// manager runs:
//   x11close WINDOW   asks the window to close, as its close box does
#include "x11window.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: x11close WINDOW\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11close: no display\n");
        return 1;
    }
    lab3::x11::requestClose(display, std::strtoul(argv[1], nullptr, 0));
    XCloseDisplay(display);
    return 0;
}
