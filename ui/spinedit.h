#pragma once

#include "sim/lineview.h"
#include "sim/speedfield.h"
#include "sim/speedtext.h"
#include "sim/timer.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lab3 {

class SpinButtons;
class SelectionReader;

// The speed field: a one-line text box with an up/down arrow pair in its right
// end. The box keeps caret, selection, undo and clipboard; the key filter,
// the steps and the change event are the shared field behaviour, which sees
// every change of the box's text. Typed characters are filtered, pasted text
// is not. A text too long for the box to lay out on every paint is shown
// through a window of it (LineView); the field keeps and reads the whole text,
// its only copy.
class SpinEdit : public QLineEdit {
    Q_OBJECT

public:
    SpinEdit(CountdownService &timers, ErrorReport report, QWidget *parent = nullptr);

    void setIncrement(std::int32_t increment) { field_.settings().increment = increment; }
    void setMinValue(std::int32_t minValue) { field_.settings().minValue = minValue; }
    void setMaxValue(std::int32_t maxValue) { field_.settings().maxValue = maxValue; }
    std::int32_t increment() const { return field_.settings().increment; }
    std::int32_t minValue() const { return field_.settings().minValue; }
    std::int32_t maxValue() const { return field_.settings().maxValue; }

    std::int32_t value() const { return field_.value(); }
    // The whole text as UTF-8; text() holds only the shown window of a long one.
    const std::string &fieldText() const { return field_.text(); }
    // Bound check, plain decimal, and a change event only if the text changes.
    // Throws whatever the change handler throws.
    void setValue(std::int32_t value) { field_.setValue(value); }
    // The same, and one step as an arrow key takes it, for callers outside
    // an event handler (assistive tools): an error goes to the report.
    void setValueGuarded(std::int32_t value);
    void stepGuarded(StepDirection direction);

    // The change event's handler; it may throw, and the error then goes to
    // the report (or, for a repeated step, also ends the repeat).
    void setOnChange(std::function<void()> onChange) { field_.setOnChange(std::move(onChange)); }
    // The system beep for refused characters; replaceable for tests.
    void setBeep(std::function<void()> beep) { field_.setOnBeep(std::move(beep)); }

    SpinButtons *buttons() const { return buttons_; }

    // The field's height for a font: the edit's minimum height, which is
    // above the font's line height plus the border.
    static int heightForFont(const QFont &font);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The box's state before a paste made the text long: that paste's undo.
    struct ShortState {
        QString text;
        int cursor = 0;
        int selectionStart = -1;
        int selectionLength = 0;
    };

    void boxEdited(const QString &boxText);
    bool keyInLongText(QKeyEvent *event);
    void insertPasted(std::string text);
    bool load(std::string text, std::size_t caret);
    void finishChange(bool changed);
    void showWindow(std::size_t caret);
    void slideIfNeeded();
    std::size_t caretInText() const;
    bool windowAllSelected() const;
    void copyWholeText();
    void undoInLongText();
    void writeStep(const std::string &text);
    void placeButtons();
    void pasteWhenArrived(bool fromSelection);
    void pasteArrived(std::string text);
    void separateUndoStep();

    ErrorReport report_;
    SpeedField field_;
    SpinButtons *buttons_ = nullptr;
    SelectionReader *pasteReader_ = nullptr;
    std::vector<std::unique_ptr<QKeyEvent>> keysAfterPaste_;
    LineView view_;
    std::optional<ShortState> beforeLong_;
    bool wholeSelected_ = false; // a long text's window all selected: the whole text is
    bool loading_ = false;       // the box is being loaded, not edited
    bool userEdit_ = false;      // the box's next change is an edit
    bool slidePending_ = false;
    bool longTextLeft_ = false;  // its memory is given back once the field has let go
};

} // namespace lab3
