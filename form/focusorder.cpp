/*
 * Maps form components to the controls they drive, through each component record's binding, and
 * moves keyboard focus through the form's tab sequence. FocusOrder builds its sequence once from
 * the tab sequence's names and starts focus on the first; next wraps in either direction, and
 * sibling cycles only among controls sharing the focused button's parent. A name or control with
 * no component throws logic_error.
 */
#include "form/focusorder.h"

#include <algorithm>
#include <stdexcept>

namespace lab3 {

namespace {

struct Bound {
    Binding binding;
    Control control;
};

// Only these three bindings stand for controls; controlOf gives none for any other component.
constexpr Bound kBound[] = {
    {Binding::Button1Click, Control::start},
    {Binding::Button2Click, Control::stop},
    {Binding::SpinEdit1Change, Control::speed},
};

const ComponentRecord &recordNamed(std::string_view name)
{
    for (const ComponentRecord &record : componentRecords())
        if (record.name == name)
            return record;
    throw std::logic_error("the tab sequence names no component");
}

} // namespace

Control controlOf(const ComponentRecord &record)
{
    for (const Bound &bound : kBound)
        if (bound.binding == record.binding)
            return bound.control;
    return Control::none;
}

const ComponentRecord &componentOf(Control control)
{
    // Skipping none keeps unbound components, whose control is none, from matching.
    for (const ComponentRecord &record : componentRecords())
        if (control != Control::none && controlOf(record) == control)
            return record;
    throw std::logic_error("no component stands for that control");
}

FocusOrder::FocusOrder()
{
    for (const std::string_view name : tabSequence())
        sequence_.push_back(controlOf(recordNamed(name)));
    if (!sequence_.empty())
        focus_ = sequence_.front();
}

Control FocusOrder::next(bool forward) const
{
    if (sequence_.empty())
        return Control::none;
    const auto at = std::find(sequence_.begin(), sequence_.end(), focus_);
    const std::size_t count = sequence_.size();
    const std::size_t index = at == sequence_.end() ? 0 : std::size_t(at - sequence_.begin());
    // Adding count minus one, modulo count, steps back without unsigned underflow: with three
    // entries, index 0 backward gives 2; a focus missing from the sequence counts as index 0.
    return sequence_[(index + (forward ? 1 : count - 1)) % count];
}

bool FocusOrder::onButton() const
{
    return focus_ != Control::none && componentOf(focus_).kind == ComponentKind::PushButton;
}

Control FocusOrder::sibling(bool forward) const
{
    if (!onButton())
        return Control::none;
    const std::string_view parent = componentOf(focus_).parent;
    std::vector<Control> siblings;
    for (const Control control : sequence_)
        if (componentOf(control).parent == parent)
            siblings.push_back(control);
    const auto at = std::find(siblings.begin(), siblings.end(), focus_);
    const std::size_t count = siblings.size();
    const std::size_t index = std::size_t(at - siblings.begin());
    return siblings[(index + (forward ? 1 : count - 1)) % count];
}

} // namespace lab3
