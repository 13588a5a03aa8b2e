#pragma once

#include <QPushButton>

namespace lab3 {

// The system's push button as the schematic uses it: while it has the focus
// it is the default button, so Enter clicks it; the arrow keys move the focus
// among the focusable siblings of the same parent, wrapping.
class PushButton : public QPushButton {
    Q_OBJECT

public:
    explicit PushButton(const QString &caption, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void focusSibling(bool forward);
};

} // namespace lab3
