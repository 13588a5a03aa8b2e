#pragma once

#include "form/formevents.h"
#include "sim/indicators.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lab3 {

// A picture shown or hidden by one handler.
struct PictureChange {
    Picture picture;
    bool visible;
    friend bool operator==(const PictureChange &, const PictureChange &) = default;
};

// What the form tells its faces and other observers (a recorder's view, a
// screen reader's bridge, a diagram). Every call has a default that does
// nothing, so a listener overrides only what it shows.
class FormListener {
public:
    virtual ~FormListener() = default;

    // The pictures whose visibility one handler changed, once it returned;
    // never an empty list.
    virtual void picturesChanged(std::span<const PictureChange> changed) { (void)changed; }
    // An indicator's new state, as it is set.
    virtual void indicatorChanged(Indicator indicator, std::optional<State> before, State after)
    {
        (void)indicator;
        (void)before;
        (void)after;
    }
    // The speed field's box must show this text from now on.
    virtual void fieldTextShown(std::string_view text, FieldWrite how)
    {
        (void)text;
        (void)how;
    }
    // The speed field's box selects from anchor to position (UTF-16 units).
    virtual void fieldSelected(int anchor, int position)
    {
        (void)anchor;
        (void)position;
    }
    // The speed field's text changed, and with it perhaps its number.
    virtual void fieldChanged() {}
    // The whole of a long text goes to the clipboard.
    virtual void clipboardWritten(std::string_view text) { (void)text; }
    // The keyboard focus moved to this control by the form's rules.
    virtual void focusChanged(Control control, FocusReason reason)
    {
        (void)control;
        (void)reason;
    }
    // The speed field's arrows look pressed or released.
    virtual void arrowsChanged() {}
    // A refused key: the system's beep.
    virtual void beep() {}
    // An error escaped a handler: the modal report; the form goes on.
    virtual void errorReported(const std::string &message) { (void)message; }
    // The recorded run gained events in one handler, after its repaint.
    virtual void traceChanged() {}
    // The lab clock was paused, resumed or slowed (FormSession::clock()).
    virtual void clockChanged() {}
};

} // namespace lab3
