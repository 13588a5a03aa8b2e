#pragma once

#include "form/formlistener.h"
#include "sim/indicators.h"

#include <QObject>
#include <QRect>
#include <QString>

#include <span>

namespace lab3 {

class FormSession;
class PictureControl;

// One indicator as a screen reader sees it: a single object with a plain
// name whose description is the state shown, told of every change. It lives
// beside its pictures, as a child of their parent; the pictures themselves
// stay out of the accessibility tree.
class IndicatorNode : public QObject, private FormListener {
    Q_OBJECT

public:
    IndicatorNode(Indicator indicator, FormSession &session, std::span<PictureControl *const> pictures);
    ~IndicatorNode() override;

    QString name() const;
    // The state in words, e.g. "gate wire green, output wire red".
    QString stateText() const;
    QWidget *slotParent() const;
    // The slot on the screen.
    QRect screenRect() const;

private:
    void indicatorChanged(Indicator indicator, std::optional<State> before, State after) override;

    Indicator indicator_;
    FormSession &session_;
    const IndicatorModel &model_;
    PictureControl *slot_; // any picture of the indicator: they share one slot
};

} // namespace lab3
