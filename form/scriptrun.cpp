/*
 * Replays a parsed script against a fresh form on a virtual clock and returns the trace that was
 * recorded. The run builds a clock and a session, creates the form and starts recording. It then
 * wraps the session in a ScriptBox, because the box copies the field text when it is built. Each
 * action moves the clock to its time and is then sent either to the box (clicks, keys, typing,
 * pastes, field replacement) or straight to the session (arrow press and release). Key names and
 * arrow names from the script are looked up in small tables.
 */
#include "form/scriptrun.h"

#include "form/formsession.h"
#include "form/scriptbox.h"
#include "sim/virtualclock.h"

#include <string_view>

namespace lab3 {

namespace {

struct NamedKey {
    std::string_view name;
    Key key;
    bool shift;
    std::u32string_view typed;
};

// Each script key name maps to a key, a shift state and typed text. "backtab" is Tab with Shift,
// and "backspace" is Key::other typing "\b", which ScriptBox::key takes as a delete.
constexpr NamedKey kKeys[] = {
    {"tab", Key::tab, false, U"\t"},       {"backtab", Key::tab, true, U"\t"},
    {"enter", Key::enter, false, U"\r"},   {"space", Key::space, false, U" "},
    {"escape", Key::escape, false, U"\x1b"}, {"up", Key::up, false, U""},
    {"down", Key::down, false, U""},       {"left", Key::left, false, U""},
    {"right", Key::right, false, U""},     {"home", Key::home, false, U""},
    {"end", Key::end, false, U""},         {"backspace", Key::other, false, U"\b"},
};

KeyPress keyNamed(std::string_view name)
{
    for (const NamedKey &key : kKeys)
        if (key.name == name)
            return KeyPress{key.key, std::u32string(key.typed), key.shift, false, false};
    // An unknown name gives a default KeyPress.
    return {};
}

SpinArrows::Arrow arrowNamed(std::string_view name)
{
    // Any name other than "up" or "down" gives Arrow::none.
    return name == "up" ? SpinArrows::Arrow::up : name == "down" ? SpinArrows::Arrow::down : SpinArrows::Arrow::none;
}

} // namespace

Trace runScript(const std::vector<ScriptAction> &actions)
{
    VirtualClock clock;
    FormSession session(clock);
    session.create();
    session.startRecording();
    ScriptBox box(session);

    for (const ScriptAction &action : actions) {
        // The clock moves before the action, so anything timed to fall due up to the action's time
        // comes first.
        clock.advanceTo(action.atMs);
        using Kind = ScriptAction::Kind;
        switch (action.kind) {
        case Kind::start: box.click(Control::start); break;
        case Kind::stop: box.click(Control::stop); break;
        case Kind::speed: box.replace(action.text); break;
        case Kind::key: box.key(keyNamed(action.text)); break;
        case Kind::type: box.type(action.text); break;
        case Kind::paste: box.paste(action.text); break;
        case Kind::press: session.arrowPress(arrowNamed(action.text)); break;
        // Release lets go of whichever arrow is held, whatever text the action carries.
        case Kind::release: session.arrowRelease(session.arrows().pressed()); break;
        // Nothing happens here; the trace ends at the last action's time whichever way the script
        // ends.
        case Kind::end: break;
        }
    }
    return session.trace();
}

} // namespace lab3
