// A close box and an eye for the window test under Xvfb, where no window
// manager runs:
//   x11probe close WINDOW                 asks the window to close, as its close box does
//   x11probe count WINDOW X Y W H RRGGBB  prints how many pixels of the area have that colour
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: x11probe close WINDOW | count WINDOW X Y W H RRGGBB\n");
    return 2;
}

// WM_PROTOCOLS / WM_DELETE_WINDOW: what a window manager sends for the close box.
int closeWindow(Display *display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    return 0;
}

int countPixels(Display *display, Window window, int x, int y, unsigned w, unsigned h, unsigned long rgb)
{
    XImage *image = XGetImage(display, window, x, y, w, h, AllPlanes, ZPixmap);
    if (!image)
        return 1;
    long count = 0;
    for (unsigned row = 0; row < h; ++row)
        for (unsigned column = 0; column < w; ++column) {
            const unsigned long pixel = XGetPixel(image, int(column), int(row));
            const unsigned long r = (pixel & image->red_mask) >> 16;
            const unsigned long g = (pixel & image->green_mask) >> 8;
            const unsigned long b = pixel & image->blue_mask;
            if (((r << 16) | (g << 8) | b) == rgb)
                ++count;
        }
    XDestroyImage(image);
    std::printf("%ld\n", count);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3)
        return usage();
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x11probe: no display\n");
        return 1;
    }
    const Window window = std::strtoul(argv[2], nullptr, 0);
    int status = 0;
    if (std::strcmp(argv[1], "close") == 0 && argc == 3)
        status = closeWindow(display, window);
    else if (std::strcmp(argv[1], "count") == 0 && argc == 8)
        status = countPixels(display, window, std::atoi(argv[3]), std::atoi(argv[4]),
                             unsigned(std::atoi(argv[5])), unsigned(std::atoi(argv[6])),
                             std::strtoul(argv[7], nullptr, 16));
    else
        status = usage();
    XCloseDisplay(display);
    return status;
}
