#pragma once

#include "sim/timer.h"

#include <QWidget>

#include <functional>

namespace lab3 {

// The up/down arrow pair inside the speed field's right end. A left press
// hands the focus to the field; the release over the same arrow makes one
// step; holding the button repeats steps 400 ms after the press and then
// every 100 ms, but only while the pointer is on that arrow.
class SpinButtons : public QWidget {
    Q_OBJECT

public:
    enum class Arrow { none, up, down };

    static constexpr std::uint32_t kRepeatDelayMs = 400;
    static constexpr std::uint32_t kRepeatRateMs = 100;
    static constexpr int kWidth = 15;

    SpinButtons(CountdownService &timers, ErrorReport report, QWidget *parent = nullptr);

    // Called on a left press before anything else.
    void setOnPress(std::function<void()> onPress) { onPress_ = std::move(onPress); }
    // Makes one step; may throw. A throw from a repeated step ends the repeat.
    void setOnStep(std::function<void(Arrow)> onStep) { onStep_ = std::move(onStep); }

    Arrow arrowAt(QPoint pos) const;
    Arrow pressedArrow() const { return pressed_; }
    bool repeating() const { return repeat_.enabled(); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void press(QPoint pos);
    void repeatTick();
    QRect arrowRect(Arrow arrow) const;
    void paintArrow(QPainter &painter, Arrow arrow) const;

    ErrorReport report_;
    std::function<void()> onPress_;
    std::function<void(Arrow)> onStep_;
    Timer repeat_;
    Arrow pressed_ = Arrow::none;
    bool pointerOnPressed_ = false;
};

} // namespace lab3
