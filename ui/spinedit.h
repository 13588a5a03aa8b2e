#pragma once

#include "form/formlistener.h"
#include "sim/speedtext.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lab3 {

class FormSession;
class SpinButtons;
class SelectionReader;

// The speed field's box: a one-line text box with an up/down arrow pair in
// its right end. The box keeps caret, selection, undo and clipboard; the
// form's speed field takes its keys and every change of its text, and tells
// it what to show: the whole text, or a window over a long one.
class SpinEdit : public QLineEdit, private FormListener {
    Q_OBJECT

public:
    explicit SpinEdit(FormSession &session, QWidget *parent = nullptr);
    ~SpinEdit() override;

    void setIncrement(std::int32_t increment);
    void setMinValue(std::int32_t minValue);
    void setMaxValue(std::int32_t maxValue);
    std::int32_t increment() const;
    std::int32_t minValue() const;
    std::int32_t maxValue() const;

    std::int32_t value() const;
    // The whole text as UTF-8; text() holds only the shown window of a long one.
    const std::string &fieldText() const;
    // Bound check, plain decimal, and a change event only if the text
    // changes; an error of the change goes to the form's report.
    void setValue(std::int32_t value);
    // The same, and one step as an arrow key takes it, for assistive tools.
    void setValueGuarded(std::int32_t value) { setValue(value); }
    void stepGuarded(StepDirection direction);

    // Told after each change event of the field, for tests and observers; it
    // may throw, and the error then goes to the report (or, for a repeated
    // step, also ends the repeat).
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
    // The system beep for refused characters; replaceable for tests.
    void setBeep(std::function<void()> beep) { beep_ = std::move(beep); }

    SpinButtons *buttons() const { return buttons_; }

    // The field's height for a font: the edit's minimum height, which is
    // above the font's line height plus the border.
    static int heightForFont(const QFont &font);
    // The decimal separator of the user's regional settings.
    static char32_t systemDecimalSeparator();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void fieldTextShown(std::string_view text, FieldWrite how) override;
    void fieldSelected(int anchor, int position) override;
    void fieldChanged() override;
    void clipboardWritten(std::string_view text) override;
    void focusChanged(Control control, FocusReason reason) override;
    void beep() override;

    void boxChanged(const QString &boxText);
    void slideWindow();
    bool menuKey(Key key);
    BoxSelection selection() const;
    void insertPasted(std::string text);
    void placeButtons();
    void pasteWhenArrived(bool fromSelection);
    void pasteArrived(std::string text);
    void separateUndoStep();

    FormSession &session_;
    SpinButtons *buttons_ = nullptr;
    SelectionReader *pasteReader_ = nullptr;
    std::vector<std::unique_ptr<QKeyEvent>> keysAfterPaste_;
    std::function<void()> onChange_;
    std::function<void()> beep_;
    bool loading_ = false;  // the form writes the box: no edit to report
    bool userEdit_ = false; // the box's next change is an edit
    bool slidePending_ = false;
};

} // namespace lab3
