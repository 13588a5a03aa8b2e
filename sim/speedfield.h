#pragma once

#include "sim/speedtext.h"
#include "sim/timer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lab3 {

// The speed field's behaviour, free of any text box: its key filter, its
// steps and its change event. The platform's text box keeps the caret, the
// selection, undo and the clipboard; it reports each new text through
// textEdited() and writes a step's text when asked. The change event runs
// once after every real change of the text and never otherwise.
class SpeedField {
public:
    // The keys the field treats apart; every other key is `other` with the
    // text it would type.
    enum class Key { up, down, enter, other };
    enum class KeyOutcome { stepped, refused, passOn };

    explicit SpeedField(ErrorReport report, char32_t decimalSeparator = kFallbackDecimalSeparator);

    // A face that learns the regional separator only after the field is
    // made (the page: after its first paint) names it here; typed keys are
    // filtered by it from then on.
    void setDecimalSeparator(char32_t separator) { decimalSeparator_ = separator; }

    SpeedFieldSettings &settings() { return settings_; }
    const SpeedFieldSettings &settings() const { return settings_; }

    const std::string &text() const { return text_; }
    // Read anew from the text on every call. The reading is kept until the
    // text or the bounds change, which gives the same number: a long text is
    // read once, not by every caller.
    std::int32_t value() const;

    // The change event's handler; it may throw.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
    // The system beep for a refused key.
    void setOnBeep(std::function<void()> onBeep) { onBeep_ = std::move(onBeep); }
    // Writes a step's text into the platform's box as one undoable edit; the
    // box may report it back through textEdited(), which then changes nothing.
    void setWriteText(std::function<void(const std::string &)> writeText) { writeText_ = std::move(writeText); }

    // The box's text after an edit (typing, deleting, cut, paste, undo, or a
    // text set from outside). Errors of the change handler go to the report.
    void textEdited(std::string_view text);

    // For a box that shows a long text through a window: the text is taken
    // over, not copied, or edited in place, so that the field's text is its
    // only copy. Each says whether the text changed; the change event then
    // waits for textChanged(), once the box shows the new text.
    bool takeText(std::string text);
    bool editText(std::size_t from, std::size_t length, std::string_view replacement);
    // The change event for a text taken or edited above. Errors of the
    // change handler go to the report.
    void textChanged();

    // A key press while the field has the focus. `typed` is the text the key
    // would type, `shortcut` whether Ctrl, Alt or Meta is held. Steps and
    // refusals are taken here; passOn hands the key to the box.
    KeyOutcome keyPress(Key key, std::u32string_view typed, bool shortcut);

    // Bound check, plain decimal, and a change event only if the text changes.
    // Throws whatever the change handler throws.
    void setValue(std::int32_t value);
    void step(StepDirection direction) { setValue(stepValue(text_, direction, settings_)); }

private:
    void fireChange();
    void setText(std::string text);

    struct Reading {
        std::int32_t value = 0;
        std::int32_t minValue = 0;
        std::int32_t maxValue = 0;
    };

    SpeedFieldSettings settings_;
    ErrorReport report_;
    char32_t decimalSeparator_;
    std::string text_;
    mutable std::optional<Reading> reading_;
    std::function<void()> onChange_;
    std::function<void()> onBeep_;
    std::function<void(const std::string &)> writeText_;
};

} // namespace lab3
