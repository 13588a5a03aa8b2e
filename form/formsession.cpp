/*
 * Every input from a face (clicks, keys, box edits, arrow presses, clock commands) and every due
 * lab-clock countdown runs through handle(). handle() runs the input under the error guard and,
 * once the outermost call returns, flush() sends the changed pictures as one list and a
 * traceChanged when the recorder grew. Picture changes from the cycle are only marked in changed_
 * as they happen. Indicator states, box text, selections and clipboard writes go straight to the
 * listeners. Keys are sorted by where the focus stands: Tab and Escape first, then buttonKey or
 * fieldKey, and moveFocus both notifies and selects the field's text.
 */
#include "form/formsession.h"

#include <utility>

namespace lab3 {

// Members are built in their declaration order in the header, which these initializers rely on:
// cycle_, arrows_ and recorder_ take clock_, and box_ takes field_.
FormSession::FormSession(CountdownService &platform, char32_t decimalSeparator)
    : report_([this](const std::string &message) { report(message); }),
      clock_(platform, [this](const std::function<void()> &due) { handle(due); }), cycle_(clock_),
      field_(report_, decimalSeparator), box_(field_, *this), arrows_(clock_, report_), recorder_(clock_)
{
    cycle_.pictureListeners().add(this);
    cycle_.stateListeners().add(this);
    // Listeners hear fieldChanged before the cycle takes the new value and text, so they see the
    // change before anything the cycle does with it.
    field_.setOnChange([this] {
        listeners_.notify([](FormListener &l) { l.fieldChanged(); });
        cycle_.SpinEdit1Change(field_.value(), field_.text());
    });
    field_.setOnBeep([this] { listeners_.notify([](FormListener &l) { l.beep(); }); });
    // Already focused, the field keeps its selection: moving focus again would re-announce it and
    // select the whole text.
    arrows_.setOnPress([this] {
        if (focus_.focus() != Control::speed)
            moveFocus(Control::speed, FocusReason::fieldArrow);
    });
    arrows_.setOnStep([this](SpinArrows::Arrow arrow) {
        field_.step(arrow == SpinArrows::Arrow::up ? StepDirection::Up : StepDirection::Down);
    });
    arrows_.setOnLookChanged([this] { listeners_.notify([](FormListener &l) { l.arrowsChanged(); }); });
    // Every picture is stored visible: all count as changed until the first
    // time they are told.
    changed_.set();
}

// This runs before any member is destroyed, so the recorder detaches and the session leaves the
// cycle's lists while cycle_ still exists.
FormSession::~FormSession()
{
    recorder_.detach();
    cycle_.pictureListeners().remove(this);
    cycle_.stateListeners().remove(this);
}

void FormSession::create()
{
    handle([this] { cycle_.FormCreate(); });
}

void FormSession::startRecording()
{
    // A second call changes nothing. tracedEvents_ starts at the recorder's present count, so only
    // events after this call raise traceChanged.
    if (recording_)
        return;
    recorder_.attach(cycle_);
    recording_ = true;
    tracedEvents_ = recorder_.recorded();
}

template <typename Handler> void FormSession::handle(Handler &&handler)
{
    // depth_ counts nested handle() calls. Enter on a button calls click() inside key()'s handler,
    // reaching depth 2, and only the return to depth 0 flushes.
    ++depth_;
    runGuarded(handler, report_);
    // A handler may call back in (a step's text reported back by the box):
    // only the outermost one tells what changed.
    if (--depth_ == 0)
        flush();
}

void FormSession::report(const std::string &message)
{
    // The report may be modal and run ticks meanwhile: what the handler
    // changed so far shows first, and the ticks are handlers of their own.
    const int depth = std::exchange(depth_, 0);
    // With depth_ at 0, each tick run during the report flushes on its own. Restoring depth_
    // afterwards keeps the erring handler's own flush for its outermost return.
    flush();
    listeners_.notify([&](FormListener &l) { l.errorReported(message); });
    depth_ = depth;
}

void FormSession::flush()
{
    // Pictures are listed in enum order with their visibility read now. A picture hidden and shown
    // again within one handler is therefore reported once, as visible.
    if (changed_.any()) {
        PictureChange changed[kPictureCount];
        std::size_t count = 0;
        for (std::size_t i = 0; i < kPictureCount; ++i) {
            const auto picture = static_cast<Picture>(i);
            if (changed_.test(i))
                changed[count++] = {picture, cycle_.indicators().isVisible(picture)};
        }
        // The bits are cleared before the listeners hear, so a change a listener causes while
        // notified is kept for the next flush.
        changed_.reset();
        const std::span<const PictureChange> list(changed, count);
        listeners_.notify([&](FormListener &l) { l.picturesChanged(list); });
    }
    // Only a different count since the last notice raises traceChanged, so handlers that record
    // nothing stay quiet.
    if (recording_ && recorder_.recorded() != tracedEvents_) {
        tracedEvents_ = recorder_.recorded();
        listeners_.notify([](FormListener &l) { l.traceChanged(); });
    }
}

// The passed visibility is ignored: flush() reads the picture's state when it reports.
void FormSession::pictureVisibilityChanged(Picture picture, bool)
{
    changed_.set(static_cast<std::size_t>(picture));
}

void FormSession::stateChanged(Indicator indicator, std::optional<State> before, State after)
{
    // Indicator states are not batched: each one is told as the cycle sets it, with its previous
    // state.
    listeners_.notify([&](FormListener &l) { l.indicatorChanged(indicator, before, after); });
}

void FormSession::showText(std::string_view text, FieldWrite how)
{
    listeners_.notify([&](FormListener &l) { l.fieldTextShown(text, how); });
}

void FormSession::select(int anchor, int position)
{
    listeners_.notify([&](FormListener &l) { l.fieldSelected(anchor, position); });
}

void FormSession::copyText(std::string_view text)
{
    listeners_.notify([&](FormListener &l) { l.clipboardWritten(text); });
}

void FormSession::click(Control control)
{
    // Any control other than start or stop clicks nothing, yet the handler still runs and flushes.
    handle([&] {
        if (control == Control::start)
            cycle_.Button1Click();
        else if (control == Control::stop)
            cycle_.Button2Click();
    });
}

void FormSession::moveFocus(Control control, FocusReason reason)
{
    // none comes from sibling() when the focus is on no push button. Then nothing is set or told.
    if (control == Control::none)
        return;
    focus_.setFocus(control);
    listeners_.notify([&](FormListener &l) { l.focusChanged(control, reason); });
    // Entered by key or through its arrows, the field selects its whole text.
    if (control == Control::speed && reason != FocusReason::pointer && reason != FocusReason::activation)
        box_.selectAll();
}

void FormSession::focusTaken(Control control)
{
    // Followed out of the controls too: a press on the field's arrows then
    // gives the field the focus again, as it would any other way.
    focus_.setFocus(control);
}

KeyOutcome FormSession::key(const KeyPress &key)
{
    KeyOutcome outcome = KeyOutcome::passOn;
    // Tab and Escape are the form's wherever the focus is. Any other key is handled only on a push
    // button or the speed field, and elsewhere it passes on.
    handle([&] {
        switch (key.key) {
        case Key::tab:
            // Ctrl+Tab and Alt combinations do not move the focus.
            if (!key.shortcut)
                moveFocus(focus_.next(!key.shift), key.shift ? FocusReason::backtab : FocusReason::tab);
            outcome = KeyOutcome::handled;
            return;
        case Key::escape:
            outcome = KeyOutcome::handled; // clicks nothing
            return;
        default:
            break;
        }
        if (focus_.onButton())
            outcome = buttonKey(key);
        else if (focus_.focus() == Control::speed)
            outcome = fieldKey(key);
    });
    return outcome;
}

KeyOutcome FormSession::buttonKey(const KeyPress &key)
{
    switch (key.key) {
    case Key::right:
    case Key::down:
        moveFocus(focus_.sibling(true), FocusReason::arrowKey);
        return KeyOutcome::handled;
    case Key::left:
    case Key::up:
        moveFocus(focus_.sibling(false), FocusReason::arrowKey);
        return KeyOutcome::handled;
    case Key::enter:
        // The focused push button is the default one: Enter clicks it.
        click(focus_.focus());
        return KeyOutcome::handled;
    default:
        // Space presses the button itself, which clicks on its release.
        return KeyOutcome::passOn;
    }
}

KeyOutcome FormSession::fieldKey(const KeyPress &key)
{
    // The box gets the key first, with the face's word on whether it can undo. Only keys it leaves
    // reach the field's rules.
    if (box_.key(key.key, key.boxCanUndo))
        return KeyOutcome::handled;
    SpeedField::Key fieldKey = SpeedField::Key::other;
    if (key.key == Key::up)
        fieldKey = SpeedField::Key::up;
    else if (key.key == Key::down)
        fieldKey = SpeedField::Key::down;
    else if (key.key == Key::enter)
        fieldKey = SpeedField::Key::enter;
    // Steps and refusals end here: the arrows would otherwise scroll the window.
    return field_.keyPress(fieldKey, key.typed, key.shortcut) == SpeedField::KeyOutcome::passOn
               ? KeyOutcome::passOn
               : KeyOutcome::handled;
}

void FormSession::fieldEdited(std::string_view boxText, int cursor, bool userEdit)
{
    handle([&] { box_.edited(boxText, cursor, userEdit); });
}

// This call runs outside handle(), so no flush follows it.
void FormSession::fieldSelectionChanged(bool wholeBoxSelected) { box_.selectionChanged(wholeBoxSelected); }

void FormSession::fieldCursorMoved(int cursor, bool hasSelection)
{
    handle([&] { box_.cursorMoved(cursor, hasSelection); });
}

bool FormSession::fieldPaste(std::string &&text, const BoxSelection &at)
{
    bool taken = false;
    // A long text is moved into the box. A false result leaves the caller's string as it was, for
    // the box to paste itself.
    handle([&] { taken = box_.paste(std::move(text), at); });
    return taken;
}

void FormSession::arrowPress(SpinArrows::Arrow at)
{
    handle([&] { arrows_.press(at); });
}

void FormSession::arrowMove(SpinArrows::Arrow at)
{
    handle([&] { arrows_.move(at); });
}

void FormSession::arrowRelease(SpinArrows::Arrow at)
{
    handle([&] { arrows_.release(at); });
}

void FormSession::clockChangedIf(bool changed)
{
    if (changed)
        listeners_.notify([](FormListener &l) { l.clockChanged(); });
}

void FormSession::pauseClock() { clockChangedIf(clock_.pause()); }

void FormSession::resumeClock() { clockChangedIf(clock_.resume()); }

void FormSession::setSlowMotion(unsigned divisor) { clockChangedIf(clock_.setDivisor(divisor)); }

// Listeners hear of a change only when the step itself paused a running clock. With no countdowns,
// step() returns false and the clock stays running.
void FormSession::stepClock()
{
    const bool wasPaused = clock_.paused();
    // The countdown's delivery is its own handler, with its repaint.
    clock_.step();
    clockChangedIf(!wasPaused && clock_.paused());
}

void FormSession::run(void (ExchangeCycle::*handler)())
{
    handle([&] { (cycle_.*handler)(); });
}

void FormSession::setFieldValue(std::int32_t value)
{
    handle([&] { field_.setValue(value); });
}

void FormSession::stepField(StepDirection direction)
{
    handle([&] { field_.keyPress(direction == StepDirection::Up ? SpeedField::Key::up : SpeedField::Key::down, {}, false); });
}

Trace FormSession::liveTrace()
{
    // An interval of 0 means the cycle stands still, and kInitialHalfPeriodMs is used instead. At
    // a 500 ms half, the window is 20 × 500 × 1000 = 10,000,000 µs and its end moves 500 × 1000 /
    // 5 = 100,000 µs ahead.
    const std::uint32_t half = cycle_.timer2().interval();
    const std::uint64_t halfMs = half != 0 ? half : ExchangeCycle::kInitialHalfPeriodMs;
    constexpr std::uint64_t kMicrosPerMilli = 1000;
    Trace live = recorder_.recent(kLiveHalves * halfMs * kMicrosPerMilli);
    live.endMicros += halfMs * kMicrosPerMilli / kLiveLeadDivisor;
    return live;
}

} // namespace lab3
