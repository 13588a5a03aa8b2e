#pragma once

#include "sim/indicators.h"

#include <QObject>
#include <QRect>
#include <QString>

#include <span>

namespace lab3 {

class PictureControl;

// One indicator as a screen reader sees it: a single object with a plain
// name whose description is the state shown, told of every change. It lives
// beside its pictures, as a child of their parent; the pictures themselves
// stay out of the accessibility tree.
class IndicatorNode : public QObject {
    Q_OBJECT

public:
    IndicatorNode(Indicator indicator, const IndicatorModel &model, std::span<PictureControl *const> pictures);

    QString name() const;
    // The state in words, e.g. "gate wire green, output wire red".
    QString stateText() const;
    QWidget *slotParent() const;
    // The slot on the screen.
    QRect screenRect() const;

private:
    void pictureShown();

    Indicator indicator_;
    const IndicatorModel &model_;
    PictureControl *slot_; // any picture of the indicator: they share one slot
};

} // namespace lab3
