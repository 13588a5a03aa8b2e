#pragma once

#include "form/formlistener.h"

#include <QPushButton>

namespace lab3 {

class FormSession;

// The system's push button as the schematic uses it. Its keys go to the
// form, which moves the focus or clicks; what the form passes on (Space) the
// native button does, pressing and clicking on release. While it has the
// focus it is the default button.
class PushButton : public QPushButton, private FormListener {
    Q_OBJECT

public:
    PushButton(const QString &caption, FormSession &session, Control control, QWidget *parent = nullptr);
    ~PushButton() override;

    Control control() const { return control_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void focusChanged(Control control, FocusReason reason) override;

    FormSession &session_;
    Control control_;
};

} // namespace lab3
