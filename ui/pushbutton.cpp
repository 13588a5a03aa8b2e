#include "ui/pushbutton.h"

#include <QKeyEvent>

namespace lab3 {

PushButton::PushButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    // Outside a dialog Qt makes an auto-default button the default one while
    // it has the focus, and Enter then clicks it.
    setAutoDefault(true);
    setFocusPolicy(Qt::StrongFocus);
}

void PushButton::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        focusSibling(true);
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        focusSibling(false);
        return;
    default:
        QPushButton::keyPressEvent(event);
    }
}

void PushButton::focusSibling(bool forward)
{
    // The tab chain is circular, so walking it wraps by itself.
    for (QWidget *w = forward ? nextInFocusChain() : previousInFocusChain(); w != this;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w->parentWidget() == parentWidget() && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
            && w->isVisibleTo(parentWidget())) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

} // namespace lab3
