/*
 * Holds the test's own X connection and implements XDisplay's window queries, input injection and
 * clipboard exchange. The constructor retries the connection, requires XTEST and installs an error
 * handler that swallows errors. It also creates a 1x1 helper window, never mapped, which later
 * owns CLIPBOARD and receives the SelectionRequest and SelectionNotify events. Property reads go
 * through textProperty and cardinalProperty, which return empty on any failure, and the title,
 * icon and window search build on them. Input methods translate client-area points to root
 * coordinates and call XSync after the faked events, so the server has them before the method
 * returns.
 */
#include "support/xdisplay.h"

#include "support/x11window.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <cstddef>
#include <cstring>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace lab3::e2e {

namespace {

// Button 1 in X's numbering, which is the left button under the default pointer mapping.
constexpr unsigned kLeftButton = 1;
// The polling interval for selection ownership and replies: the checks used are non-blocking, so
// each loop sleeps this long between tries.
constexpr std::chrono::milliseconds kSelectionPoll{5};
// How long tap() holds a modifier down on its own before it presses the key.
constexpr std::chrono::milliseconds kModifierLead{20};

// A request against a window that has just gone must not end the test
// process, as Xlib's default handler would; the call reports failure instead.
int ignoreError(Display *, XErrorEvent *)
{
    // Returning 0 lets the failing call report its usual failure status, for instance 0 from
    // XGetWindowAttributes in findWindow, and the process goes on.
    return 0;
}

} // namespace

XDisplay::XDisplay()
{
    // The server resets when its last client leaves (the program of the case
    // before); while it does, connections are refused for a moment.
    for (int attempt = 0; attempt < 50 && !display_; ++attempt) {
        // A null name makes Xlib take the server from the DISPLAY environment variable.
        display_ = XOpenDisplay(nullptr);
        // The connection is tried up to 50 times, 100 ms apart, which waits about five seconds in
        // all.
        if (!display_)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!display_)
        throw std::runtime_error("cannot open the X display (run under xvfb-run)");
    // Only the presence of XTEST matters here; its version and base codes are not used afterwards.
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor))
        throw std::runtime_error("the X server has no XTEST extension");
    XSetErrorHandler(ignoreError);
    // The window is never mapped: it only needs an id to own selections and to receive their
    // events.
    helper_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
}

XDisplay::~XDisplay()
{
    // Closing the connection also frees the helper window, because X destroys a client's resources
    // when it disconnects.
    XCloseDisplay(display_);
}

std::string XDisplay::textProperty(WindowId window, const char *name, const char *type) const
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *data = nullptr;
    std::string text;
    // Reads at most 1024 32-bit units (4 KiB) and leaves the property in place; a property of
    // another type returns no items, so the text stays empty.
    if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, 1024, False,
                           XInternAtom(display_, type, False), &actualType, &format, &count,
                           &remaining, &data) == Success && data) {
        // Only 8-bit data is taken as text; any other format gives an empty string.
        if (format == 8)
            text.assign(reinterpret_cast<const char *>(data), count);
        // Whatever Xlib returned is freed, whether or not it was copied.
        XFree(data);
    }
    return text;
}

std::string XDisplay::netWmName(WindowId window) const
{
    return textProperty(window, "_NET_WM_NAME", "UTF8_STRING");
}

std::string XDisplay::wmName(WindowId window) const
{
    return textProperty(window, "WM_NAME", "STRING");
}

WindowId XDisplay::findWindow(pid_t pid, const std::string &title) const
{
    Window root = 0, parent = 0;
    Window *children = nullptr;
    unsigned count = 0;
    // Only the root's direct children are searched, since no window manager runs to reparent
    // top-level windows into frames.
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
        return None;
    const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
    Window found = None;
    // The loop stops at the first match; XQueryTree lists children in stacking order, bottom
    // first.
    for (unsigned i = 0; i < count && found == None; ++i) {
        XWindowAttributes attributes{};
        // Unviewable windows are skipped, and a window that vanished in the meantime only makes
        // this call fail, because of the error handler.
        if (!XGetWindowAttributes(display_, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        Atom type = None;
        int format = 0;
        unsigned long items = 0, remaining = 0;
        unsigned char *data = nullptr;
        bool ours = false;
        if (XGetWindowProperty(display_, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                               &items, &remaining, &data) == Success && data) {
            // _NET_WM_PID is a single CARDINAL, and format-32 data arrives as a C long on the
            // client side, hence the long read.
            ours = format == 32 && items == 1 && *reinterpret_cast<const long *>(data) == pid;
            XFree(data);
        }
        // A match on either title property is enough, so a client that sets only one of them is
        // still found.
        if (ours && (netWmName(children[i]) == title || wmName(children[i]) == title))
            found = children[i];
    }
    // The list is freed only when XQueryTree returned one.
    if (children)
        XFree(children);
    return found;
}

QSize XDisplay::clientSize(WindowId window) const
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, window, &attributes))
        return {};
    // These are the inside dimensions, without the border, so they give the client area.
    return {attributes.width, attributes.height};
}

QRect XDisplay::screenRect(WindowId window) const
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, window, &attributes))
        return {};
    int rootX = 0, rootY = 0;
    Window child = None;
    // The window's (0,0) is mapped into root coordinates, giving the window's screen position.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &rootX, &rootY, &child);
    return {rootX, rootY, attributes.width, attributes.height};
}

QSize XDisplay::screenSize() const
{
    const int screen = DefaultScreen(display_);
    // The size of the default screen, in pixels.
    return {DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
}

std::vector<unsigned long> XDisplay::cardinalProperty(WindowId window, const char *name) const
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char *data = nullptr;
    std::vector<unsigned long> values;
    // Asks for 2^24 32-bit units (64 MiB), so a single call returns any property up to that size
    // whole.
    constexpr long kWholeProperty = 1 << 24;
    if (XGetWindowProperty(display_, window, XInternAtom(display_, name, False), 0, kWholeProperty, False,
                           XA_CARDINAL, &type, &format, &items, &remaining, &data) == Success && data) {
        // Format 32 comes as longs on the client side.
        if (format == 32) {
            // On a 64-bit client each item occupies 8 bytes even though the server stores 4, so
            // the data is read as unsigned long rather than as uint32_t.
            const auto *longs = reinterpret_cast<const unsigned long *>(data);
            values.assign(longs, longs + items);
        }
        XFree(data);
    }
    return values;
}

// _NET_WM_ICON: width, height, then width * height ARGB values, per icon.
std::vector<QSize> XDisplay::iconSizes(WindowId window) const
{
    const std::vector<unsigned long> data = cardinalProperty(window, "_NET_WM_ICON");
    std::vector<QSize> sizes;
    // i jumps from one icon's header to the next: a 16x16 icon at 0 puts the next header at 2 +
    // 256 = 258. A header needs both of its values present to be listed.
    for (std::size_t i = 0; i + 2 <= data.size();) {
        const QSize size(int(data[i]), int(data[i + 1]));
        sizes.push_back(size);
        i += 2 + std::size_t(size.width()) * std::size_t(size.height());
    }
    return sizes;
}

QImage XDisplay::icon(WindowId window, QSize wanted) const
{
    const std::vector<unsigned long> data = cardinalProperty(window, "_NET_WM_ICON");
    for (std::size_t i = 0; i + 2 <= data.size();) {
        const QSize size(int(data[i]), int(data[i + 1]));
        const std::size_t count = std::size_t(size.width()) * std::size_t(size.height());
        // An icon is returned only if all its pixels lie inside the property; otherwise the search
        // moves on past it.
        if (size == wanted && i + 2 + count <= data.size()) {
            QImage image(size, QImage::Format_ARGB32);
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    image.setPixel(x, y, QRgb(data[i + 2 + std::size_t(y * size.width() + x)]));
            return image;
        }
        i += 2 + count;
    }
    return {};
}

void XDisplay::setXftDpi(int dpi) const
{
    const Window root = DefaultRootWindow(display_);
    if (dpi == 0) {
        // This removes the whole RESOURCE_MANAGER property, so every other resource goes with
        // Xft.dpi.
        XDeleteProperty(display_, root, XA_RESOURCE_MANAGER);
    } else {
        // For 144 the property holds "Xft.dpi:\t144\n"; PropModeReplace overwrites whatever
        // resources were there.
        const std::string resources = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
        XChangeProperty(display_, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char *>(resources.data()), int(resources.size()));
    }
    // The sync makes sure the property is on the server when this returns.
    XSync(display_, False);
}

QImage XDisplay::grab(WindowId window, const QRect &area) const
{
    const std::vector<std::uint32_t> pixels =
        x11::readBack(display_, window, area.x(), area.y(), unsigned(area.width()), unsigned(area.height()));
    if (pixels.empty())
        return {};
    // readBack returns row-major pixels, width values per row, so row y begins at y * width.
    QImage rgb(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(rgb.scanLine(y));
        const std::uint32_t *row = pixels.data() + std::size_t(y) * std::size_t(area.width());
        for (int x = 0; x < area.width(); ++x)
            line[x] = 0xff000000u | row[x];
    }
    return rgb;
}

std::optional<QRgb> XDisplay::pixel(WindowId window, QPoint at) const
{
    const QImage one = grab(window, QRect(at, QSize(1, 1)));
    if (one.isNull())
        return std::nullopt;
    return one.pixel(0, 0);
}

void XDisplay::movePointer(WindowId window, QPoint at) const
{
    int rootX = 0, rootY = 0;
    Window child = None;
    // at is relative to the window's origin, but XTEST motion takes root coordinates on a screen.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), at.x(), at.y(), &rootX, &rootY,
                          &child);
    XTestFakeMotionEvent(display_, DefaultScreen(display_), rootX, rootY, CurrentTime);
    XSync(display_, False);
}

void XDisplay::click(WindowId window, QPoint at) const
{
    // The press and release follow one another with no move in between, so the pointer stays at
    // at.
    press(window, at);
    release();
}

void XDisplay::press(WindowId window, QPoint at) const
{
    // The pointer is moved first, so the press lands at at rather than wherever the pointer last
    // was.
    movePointer(window, at);
    XTestFakeButtonEvent(display_, kLeftButton, True, CurrentTime);
    XSync(display_, False);
}

void XDisplay::release() const
{
    XTestFakeButtonEvent(display_, kLeftButton, False, CurrentTime);
    XSync(display_, False);
}

void XDisplay::tap(unsigned long keysym, unsigned long modifierKeysym) const
{
    // A keysym that no key on the current keymap produces gives keycode 0.
    const unsigned key = XKeysymToKeycode(display_, keysym);
    const unsigned modifier = modifierKeysym ? XKeysymToKeycode(display_, modifierKeysym) : 0;
    // A zero keycode means no modifier, whether modifierKeysym was 0 or has no key.
    if (modifier) {
        XTestFakeKeyEvent(display_, modifier, True, CurrentTime);
        // A person's modifier goes down tens of ms before the key. Faked in
        // one burst, it can still be missing from the toolkit's keyboard
        // state when its shortcut map looks at the key.
        XSync(display_, False);
        std::this_thread::sleep_for(kModifierLead);
    }
    // The key goes down and up while the modifier is held, and the modifier is released last.
    XTestFakeKeyEvent(display_, key, True, CurrentTime);
    XTestFakeKeyEvent(display_, key, False, CurrentTime);
    if (modifier)
        XTestFakeKeyEvent(display_, modifier, False, CurrentTime);
    XSync(display_, False);
}

void XDisplay::type(std::span<const unsigned long> keysyms) const
{
    constexpr int kGroup = 0;
    constexpr int kShiftedLevel = 1;
    const unsigned shift = XKeysymToKeycode(display_, XK_Shift_L);
    for (const unsigned long keysym : keysyms) {
        const KeyCode key = XKeysymToKeycode(display_, keysym);
        // Shift is added only when group 0 lacks the keysym on level 0 but has it on level 1: on a
        // US layout the 4 key has '4' on level 0 and '$' on level 1, so '$' is typed as Shift+4.
        const bool shifted = XkbKeycodeToKeysym(display_, key, kGroup, 0) != keysym &&
                             XkbKeycodeToKeysym(display_, key, kGroup, kShiftedLevel) == keysym;
        if (shifted)
            XTestFakeKeyEvent(display_, shift, True, CurrentTime);
        XTestFakeKeyEvent(display_, key, True, CurrentTime);
        XTestFakeKeyEvent(display_, key, False, CurrentTime);
        if (shifted)
            XTestFakeKeyEvent(display_, shift, False, CurrentTime);
    }
    // A single sync at the end sends all the keys to the server together.
    XSync(display_, False);
}

void XDisplay::close(WindowId window) const
{
    x11::requestClose(display_, window);
}

void XDisplay::clearClipboard() const
{
    // Until serveClipboard runs, helper_ answers no request, so the previous owner loses the
    // selection and any reader gets no text.
    XSetSelectionOwner(display_, XInternAtom(display_, "CLIPBOARD", False), helper_, CurrentTime);
    XSync(display_, False);
}

bool XDisplay::serveClipboard(const std::string &utf8, std::chrono::milliseconds timeout,
                              const std::function<void()> &stored) const
{
    using std::chrono::steady_clock;
    constexpr std::chrono::milliseconds kQuietAfterAnswer{300};
    const Atom clipboard = XInternAtom(display_, "CLIPBOARD", False);
    const Atom targets = XInternAtom(display_, "TARGETS", False);
    const Atom textTargets[] = {XInternAtom(display_, "UTF8_STRING", False),
                                XInternAtom(display_, "text/plain;charset=utf-8", False)};
    XSetSelectionOwner(display_, clipboard, helper_, CurrentTime);
    XSync(display_, False);

    const auto deadline = steady_clock::now() + timeout;
    std::optional<steady_clock::time_point> answeredAt;
    // The loop ends at the deadline, or 300 ms after the latest text answer if no further request
    // comes; answering TARGETS alone never ends it early.
    while (steady_clock::now() < deadline && !(answeredAt && steady_clock::now() > *answeredAt + kQuietAfterAnswer)) {
        XEvent event{};
        // Checks without blocking for requests to helper_ only; other events stay in the queue.
        if (!XCheckTypedWindowEvent(display_, helper_, SelectionRequest, &event)) {
            std::this_thread::sleep_for(kSelectionPoll);
            continue;
        }
        const XSelectionRequestEvent &request = event.xselectionrequest;
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        // A requestor may send property None, and then the target atom itself serves as the
        // property, following the selection conventions.
        reply.xselection.property = request.property == None ? request.target : request.property;
        if (request.target == targets) {
            // The answer to TARGETS lists TARGETS itself and both text targets, as 32-bit atoms.
            const Atom offered[] = {targets, textTargets[0], textTargets[1]};
            XChangeProperty(display_, request.requestor, reply.xselection.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char *>(offered), int(std::size(offered)));
        } else if (std::find(std::begin(textTargets), std::end(textTargets), request.target) != std::end(textTargets)) {
            XChangeProperty(display_, request.requestor, reply.xselection.property, request.target, 8,
                            PropModeReplace, reinterpret_cast<const unsigned char *>(utf8.data()), int(utf8.size()));
            // The sync comes before stored() and before the SelectionNotify, so the text is
            // already in the server when the callback runs and when the requestor is told to read
            // it.
            XSync(display_, False);
            if (stored)
                stored();
            answeredAt = steady_clock::now();
        } else {
            // Any other target is refused by replying with property None.
            reply.xselection.property = None;
        }
        // With no event mask, the SelectionNotify goes to the client that created the requestor
        // window.
        XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
        XSync(display_, False);
    }
    return answeredAt.has_value();
}

std::optional<std::string> XDisplay::clipboardText(std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const Atom clipboard = XInternAtom(display_, "CLIPBOARD", False);
    // The copy happens when the program gets to the keys; asking earlier
    // would reach no owner, or the helper.
    auto owner = XGetSelectionOwner(display_, clipboard);
    // While helper_ still owns the selection, the state from clearClipboard holds and no copy has
    // happened yet.
    while ((owner == None || owner == helper_) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kSelectionPoll);
        owner = XGetSelectionOwner(display_, clipboard);
    }
    if (owner == None || owner == helper_)
        return std::nullopt;

    // The owner writes its answer into this property on helper_, where textProperty later reads
    // it.
    const Atom property = XInternAtom(display_, "LAB3_E2E_CLIPBOARD", False);
    XConvertSelection(display_, clipboard, XInternAtom(display_, "UTF8_STRING", False), property, helper_,
                      CurrentTime);
    // XFlush is enough to send the request; the reply is polled for below.
    XFlush(display_);
    XEvent event{};
    bool answered = false;
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        answered = XCheckTypedWindowEvent(display_, helper_, SelectionNotify, &event);
        if (!answered)
            std::this_thread::sleep_for(kSelectionPoll);
    }
    // Property None in the reply means the owner refused the UTF8_STRING target.
    if (!answered || event.xselection.property == None)
        return std::nullopt;
    // The text is read from helper_'s property, since the SelectionNotify event carries only the
    // property's name.
    return textProperty(helper_, "LAB3_E2E_CLIPBOARD", "UTF8_STRING");
}

} // namespace lab3::e2e
