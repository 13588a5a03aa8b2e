#pragma once

#include "sim/speedtext.h"
#include "sim/timer.h"

#include <QLineEdit>

#include <functional>

namespace lab3 {

class SpinButtons;

// The speed field: a one-line text box with an up/down arrow pair in its right
// end. Its state is its text alone; value() reads the text anew each time.
// Every change of the text raises the change event once, after the change;
// steps rewrite the text in plain decimal and leave it alone when that is the
// text already there. Typed characters are filtered, pasted text is not.
class SpinEdit : public QLineEdit {
    Q_OBJECT

public:
    SpinEdit(CountdownService &timers, ErrorReport report, QWidget *parent = nullptr);

    void setIncrement(std::int32_t increment) { settings_.increment = increment; }
    void setMinValue(std::int32_t minValue) { settings_.minValue = minValue; }
    void setMaxValue(std::int32_t maxValue) { settings_.maxValue = maxValue; }
    std::int32_t increment() const { return settings_.increment; }
    std::int32_t minValue() const { return settings_.minValue; }
    std::int32_t maxValue() const { return settings_.maxValue; }

    std::int32_t value() const;
    // Bound check, plain decimal, and a change event only if the text changes.
    // Throws whatever the change handler throws.
    void setValue(std::int32_t value);
    // The same, and one step as an arrow key takes it, for callers outside
    // an event handler (assistive tools): an error goes to the report.
    void setValueGuarded(std::int32_t value);
    void stepGuarded(StepDirection direction);

    // The change event's handler; it may throw, and the error then goes to
    // the report (or, for a repeated step, also ends the repeat).
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
    // The system beep for refused characters; replaceable for tests.
    void setBeep(std::function<void()> beep) { beep_ = std::move(beep); }

    SpinButtons *buttons() const { return buttons_; }

    // The field's height for a font: the edit's minimum height, which is
    // above the font's line height plus the border.
    static int heightForFont(const QFont &font);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void step(StepDirection direction);
    void fireChange();
    void textWasChanged();
    void placeButtons();

    SpeedFieldSettings settings_;
    ErrorReport report_;
    std::function<void()> onChange_;
    std::function<void()> beep_;
    SpinButtons *buttons_ = nullptr;
    bool stepping_ = false;
};

} // namespace lab3
