#pragma once

#include "sim/spinarrows.h"
#include "sim/timer.h"

#include <QWidget>

#include <functional>

namespace lab3 {

// The up/down arrow pair inside the speed field's right end: draws the pair
// and feeds left presses, moves and releases to the shared arrow behaviour.
class SpinButtons : public QWidget {
    Q_OBJECT

public:
    using Arrow = SpinArrows::Arrow;

    static constexpr int kWidth = 15;

    SpinButtons(CountdownService &timers, ErrorReport report, QWidget *parent = nullptr);

    // Called on a left press before anything else.
    void setOnPress(std::function<void()> onPress) { arrows_.setOnPress(std::move(onPress)); }
    // Makes one step; may throw. A throw from a repeated step ends the repeat.
    void setOnStep(std::function<void(Arrow)> onStep) { arrows_.setOnStep(std::move(onStep)); }

    Arrow arrowAt(QPoint pos) const;
    bool repeating() const { return arrows_.repeating(); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect arrowRect(Arrow arrow) const;
    void paintArrow(QPainter &painter, Arrow arrow) const;

    SpinArrows arrows_;
};

} // namespace lab3
