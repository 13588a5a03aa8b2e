#pragma once

#include "form/formevents.h"
#include "schematic/layouttable.h"

#include <string_view>
#include <vector>

namespace lab3 {

// The control a component stands for, by the handler it is bound to; none
// for the components that are no control.
Control controlOf(const ComponentRecord &record);
// The component of a control, as the layout table names it.
const ComponentRecord &componentOf(Control control);

// The keyboard focus among the window's controls: the layout's tab sequence,
// wrapping; a push button's arrow keys move among the focusable components
// of its own parent. Focus starts on the first control of the sequence.
class FocusOrder {
public:
    FocusOrder();

    Control focus() const { return focus_; }
    void setFocus(Control control) { focus_ = control; }

    // The control that Tab (forward) or Shift+Tab reaches from the focus.
    Control next(bool forward) const;
    // The control an arrow key on a push button reaches: forward for Right
    // and Down. none when the focus is on no push button.
    Control sibling(bool forward) const;
    bool onButton() const;

    const std::vector<Control> &sequence() const { return sequence_; }

private:
    std::vector<Control> sequence_;
    Control focus_ = Control::none;
};

} // namespace lab3
