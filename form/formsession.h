#pragma once

#include "form/fieldbox.h"
#include "form/focusorder.h"
#include "form/formevents.h"
#include "form/formlistener.h"
#include "form/labclock.h"
#include "sim/exchangecycle.h"
#include "sim/listeners.h"
#include "sim/speedfield.h"
#include "sim/spinarrows.h"
#include "trace/recorder.h"

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace lab3 {

// The window as one object, free of any platform: the exchange cycle, the
// speed field with its box and arrows, the keyboard focus with the window's
// key rules, the error guard and the recorder. A face (the desktop window,
// the page, a script on the virtual clock) turns its input into the calls
// below and shows what the listeners hear. Every input and every due
// countdown is one handler: an error that escapes it goes to the listeners'
// report, and the pictures it changed are told once when it returns.
class FormSession final : private IndicatorObserver, private IndicatorStateObserver, private FieldBoxView {
public:
    // `platform` runs the countdowns; the separator is the one of the
    // user's regional settings.
    explicit FormSession(CountdownService &platform, char32_t decimalSeparator = kFallbackDecimalSeparator);
    ~FormSession() override;
    FormSession(const FormSession &) = delete;
    FormSession &operator=(const FormSession &) = delete;

    ListenerList<FormListener> &listeners() { return listeners_; }

    // The creation event, once the face has built the window and before it
    // shows it.
    void create();
    // Records the run from now on, for traces and diagrams.
    void startRecording();

    // A click on Start or Stop (by the pointer, or a button's own Space).
    void click(Control control);
    KeyOutcome key(const KeyPress &key);
    // The face's focus moved by itself (a pointer press, the window
    // activated), or left the form's controls (none): the form follows
    // without a word back.
    void focusTaken(Control control);

    // The speed field's box, positions in UTF-16 units of its text.
    void fieldEdited(std::string_view boxText, int cursor, bool userEdit);
    void fieldSelectionChanged(bool wholeBoxSelected);
    void fieldCursorMoved(int cursor, bool hasSelection);
    // False: a short text, which the box pastes itself; the text is then
    // left as it was. A long one is taken over, not copied.
    bool fieldPaste(std::string &&text, const BoxSelection &at);

    // The speed field's arrows under the pointer at a left press, a move and
    // the release.
    void arrowPress(SpinArrows::Arrow at);
    void arrowMove(SpinArrows::Arrow at);
    void arrowRelease(SpinArrows::Arrow at);

    // The lab clock, as the user drives it: each tells the listeners when
    // it changed something. A step is the due countdown's own handler.
    void pauseClock();
    void resumeClock();
    void setSlowMotion(unsigned divisor);
    void stepClock();

    // One of the cycle's own handlers run as its event runs it, for a face
    // or a test that steps the run by hand.
    void run(void (ExchangeCycle::*handler)());

    // The regional separator, for a face that learns it after the form is
    // made.
    void setDecimalSeparator(char32_t separator) { field_.setDecimalSeparator(separator); }

    // For assistive tools: a number set, a step taken.
    void setFieldValue(std::int32_t value);
    void stepField(StepDirection direction);

    // The live diagram's part of the run: the last kLiveHalves half-periods
    // at the present speed (or at the first show's, while the cycle stands
    // still), so that redrawing it costs the same however long the run. It
    // runs 1/kLiveLeadDivisor of a half past the present moment: drawn only
    // to the present, the state a handler has just set would have no width.
    static constexpr std::uint64_t kLiveHalves = 20;
    static constexpr std::uint64_t kLiveLeadDivisor = 5;
    Trace liveTrace();
    // The whole run as far as the recorder's ring reaches.
    Trace trace() const { return recorder_.trace(); }
    bool recording() const { return recording_; }

    const ExchangeCycle &cycle() const { return cycle_; }
    const SpeedField &field() const { return field_; }
    // The field's step and bounds, as the face's layout stores them.
    SpeedFieldSettings &fieldSettings() { return field_.settings(); }
    const FieldBox &fieldBox() const { return box_; }
    const SpinArrows &arrows() const { return arrows_; }
    Control focus() const { return focus_.focus(); }
    const FocusOrder &focusOrder() const { return focus_; }
    LabClock &clock() { return clock_; }
    const LabClock &clock() const { return clock_; }

private:
    void pictureVisibilityChanged(Picture picture, bool visible) override;
    void stateChanged(Indicator indicator, std::optional<State> before, State after) override;
    void showText(std::string_view text, FieldWrite how) override;
    void select(int anchor, int position) override;
    void copyText(std::string_view text) override;

    // Runs one input handler under the loop's guard, then tells what changed.
    template <typename Handler> void handle(Handler &&handler);
    void report(const std::string &message);
    void flush();
    void clockChangedIf(bool changed);
    void moveFocus(Control control, FocusReason reason);
    KeyOutcome buttonKey(const KeyPress &key);
    KeyOutcome fieldKey(const KeyPress &key);

    ListenerList<FormListener> listeners_;
    ErrorReport report_;
    LabClock clock_;
    ExchangeCycle cycle_;
    SpeedField field_;
    FieldBox box_;
    SpinArrows arrows_;
    FocusOrder focus_;
    TraceRecorder recorder_;
    bool recording_ = false;
    std::uint64_t tracedEvents_ = 0; // the recorder's count at the last traceChanged()
    std::bitset<kPictureCount> changed_;
    int depth_ = 0; // a face may call back in while a handler runs
};

} // namespace lab3
