#include "ui/pushbutton.h"

#include "form/formsession.h"
#include "ui/formkeys.h"

#include <QKeyEvent>

namespace lab3 {

PushButton::PushButton(const QString &caption, FormSession &session, Control control, QWidget *parent)
    : QPushButton(caption, parent), session_(session), control_(control)
{
    // Outside a dialog Qt makes an auto-default button the default one while
    // it has the focus; the form clicks it on Enter.
    setAutoDefault(true);
    setFocusPolicy(Qt::StrongFocus);
    session_.listeners().add(this);
}

PushButton::~PushButton() { session_.listeners().remove(this); }

void PushButton::keyPressEvent(QKeyEvent *event)
{
    // The key came to this button, so the form's focus is here.
    session_.focusTaken(control_);
    const bool passOn = session_.key(keyPressOf(*event)) == KeyOutcome::passOn;
    // A Space press under way is the native button's own, and so is Escape
    // letting it go unclicked.
    if (passOn || (isDown() && event->key() == Qt::Key_Escape))
        QPushButton::keyPressEvent(event);
}

void PushButton::focusInEvent(QFocusEvent *event)
{
    session_.focusTaken(control_);
    QPushButton::focusInEvent(event);
}

// Told before the next control, if any, takes it.
void PushButton::focusOutEvent(QFocusEvent *event)
{
    session_.focusTaken(Control::none);
    QPushButton::focusOutEvent(event);
}

void PushButton::focusChanged(Control control, FocusReason reason)
{
    if (control == control_)
        setFocus(qtFocusReason(reason));
}

} // namespace lab3
