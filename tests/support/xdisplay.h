#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "support/x11window.h"

namespace lab3::e2e {

using x11::WindowId;

// The test's own connection to the X server: it finds the program's window,
// reads its pixels back with XGetImage and drives it with real input through
// the XTEST extension, as a user's mouse and keyboard would.
class XDisplay
{
public:
    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay &) = delete;
    XDisplay &operator=(const XDisplay &) = delete;

    // A viewable top-level window of process `pid` titled `title`; 0 until
    // there is one.
    WindowId findWindow(pid_t pid, const std::string &title) const;

    // The title as desktops show it (_NET_WM_NAME) and the legacy WM_NAME.
    std::string netWmName(WindowId window) const;
    std::string wmName(WindowId window) const;
    QSize clientSize(WindowId window) const;
    // The window on the screen, in device pixels, and the screen's size.
    QRect screenRect(WindowId window) const;
    QSize screenSize() const;
    // The sizes of the icons the window offers (_NET_WM_ICON), and one of
    // them as ARGB32.
    std::vector<QSize> iconSizes(WindowId window) const;
    QImage icon(WindowId window, QSize size) const;
    // Xft.dpi in the server's resources, which Qt reads as the screen's
    // scale; 0 removes it.
    void setXftDpi(int dpi) const;

    // Pixels of the client area, as RGB32; a null image when the window
    // cannot be read (gone or unmapped).
    QImage grab(WindowId window, const QRect &area) const;
    std::optional<QRgb> pixel(WindowId window, QPoint at) const;

    // Pointer and keyboard, positions relative to the client area.
    void movePointer(WindowId window, QPoint at) const;
    void click(WindowId window, QPoint at) const;
    // The left button pressed at `at` and held until release().
    void press(WindowId window, QPoint at) const;
    void release() const;
    void tap(unsigned long keysym, unsigned long modifierKeysym = 0) const;
    // The keys that type `keysyms`, each with Shift held when the keyboard
    // has it only on the shifted level ($ is Shift+4), sent together as a
    // fast typist's keys reach the program in one read.
    void type(std::span<const unsigned long> keysyms) const;

    // What the window manager sends for the close box: WM_DELETE_WINDOW.
    void close(WindowId window) const;

    // Takes the CLIPBOARD selection, so that a later copy shows as a new owner.
    // Until serveClipboard() the helper owns it and answers no request, as a
    // stuck owner would.
    void clearClipboard() const;
    // Owns the CLIPBOARD and answers requests for text with `utf8`, as they
    // are, until one has been answered and none came for a moment, or
    // `timeout` passed; whether any was answered. `stored` runs once the text
    // is in the X server and before the requestor is told: megabytes sent in
    // one request hold the server up, which is no wait of the requestor's.
    bool serveClipboard(const std::string &utf8, std::chrono::milliseconds timeout,
                        const std::function<void()> &stored = {}) const;
    // Once another client owns the CLIPBOARD, its text as UTF-8, asked of that
    // owner; nothing when no copy arrives within `timeout`.
    std::optional<std::string> clipboardText(std::chrono::milliseconds timeout) const;

private:
    std::string textProperty(WindowId window, const char *name, const char *type) const;
    std::vector<unsigned long> cardinalProperty(WindowId window, const char *name) const;

    _XDisplay *display_ = nullptr;
    WindowId helper_ = 0;  // owns the cleared clipboard and receives selections
};

} // namespace lab3::e2e
