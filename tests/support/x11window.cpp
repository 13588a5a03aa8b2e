/*
 * Gives tests two raw Xlib operations on another client's window: sending the close request a
 * window manager would send, and reading an area of its pixels back as 0xRRGGBB. readBack copies
 * whole rows when the image already holds 32-bit pixels in that layout and in host byte order.
 * Otherwise it decodes each pixel through its channel masks with channel(). Both functions take an
 * open Display, and requestClose syncs so the event is at the server when it returns.
 */
#include "x11window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstddef>
#include <cstring>

namespace lab3::x11 {

namespace {

// One channel of a TrueColor pixel scaled to 8 bits.
std::uint32_t channel(unsigned long pixel, unsigned long mask)
{
    // The mask's lowest set bit gives the shift and its bit count gives the channel's width; for a
    // 565 green mask 0x07e0, shift is 5 and bits is 6.
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const unsigned long value = (pixel & mask) >> shift;
    // Wider channels keep their top 8 bits and narrower ones are shifted up: a 6-bit value of 63
    // becomes 252, and a 10-bit value of 1023 becomes 255.
    return bits >= 8 ? std::uint32_t(value >> (bits - 8)) : std::uint32_t(value << (8 - bits));
}

} // namespace

void requestClose(Display *display, WindowId window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With no event mask, XSendEvent delivers the event to the client that created the window,
    // which is where ClientMessage events go.
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

std::vector<std::uint32_t> readBack(Display *display, WindowId window, int x, int y, unsigned width,
                                    unsigned height)
{
    XImage *image = XGetImage(display, window, x, y, width, height, AllPlanes, ZPixmap);
    if (!image)
        return {};
    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    constexpr std::uint32_t kRgbMask = 0xffffff;
    // The usual 24-bit TrueColor visual already is 0xRRGGBB, row by row.
    const bool rgb32 = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 &&
                       image->green_mask == 0xff00 && image->blue_mask == 0xff &&
                       image->byte_order == (std::endian::native == std::endian::little ? LSBFirst : MSBFirst);
    for (unsigned row = 0; row < height; ++row) {
        std::uint32_t *line = pixels.data() + std::size_t(row) * width;
        if (rgb32) {
            // Image rows may be padded, so each row starts at bytes_per_line rather than at width
            // * 4.
            std::memcpy(line, image->data + std::ptrdiff_t(row) * image->bytes_per_line,
                        std::size_t(width) * sizeof(std::uint32_t));
            // In a 24-bit visual the top byte is padding; clearing it keeps each value to
            // 0xRRGGBB.
            for (unsigned column = 0; column < width; ++column)
                line[column] &= kRgbMask;
        } else {
            for (unsigned column = 0; column < width; ++column) {
                const unsigned long p = XGetPixel(image, int(column), int(row));
                line[column] = channel(p, image->red_mask) << 16 | channel(p, image->green_mask) << 8 |
                               channel(p, image->blue_mask);
            }
        }
    }
    // XDestroyImage frees the image's data as well, so the pixels have to be copied out before
    // this call.
    XDestroyImage(image);
    return pixels;
}

} // namespace lab3::x11
