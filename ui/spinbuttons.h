#pragma once

#include "form/formlistener.h"
#include "sim/spinarrows.h"

#include <QWidget>

namespace lab3 {

class FormSession;

// The up/down arrow pair inside the speed field's right end: hands left
// presses, moves and releases to the form's arrows and draws their look.
class SpinButtons : public QWidget, private FormListener {
    Q_OBJECT

public:
    using Arrow = SpinArrows::Arrow;

    static constexpr int kWidth = 15;

    explicit SpinButtons(FormSession &session, QWidget *parent = nullptr);
    ~SpinButtons() override;

    Arrow arrowAt(QPoint pos) const;
    bool repeating() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void arrowsChanged() override;

    QRect arrowRect(Arrow arrow) const;
    void paintArrow(QPainter &painter, Arrow arrow) const;

    FormSession &session_;
};

} // namespace lab3
