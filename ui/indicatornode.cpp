#include "ui/indicatornode.h"

#include "ui/picturecontrol.h"

#include <QAccessible>

#include <string_view>

namespace lab3 {
namespace {

struct IndicatorWords {
    Indicator indicator;
    std::string_view name;
};
constexpr IndicatorWords kIndicatorNames[] = {
    {Indicator::m, "bus indicator"},         {Indicator::m1, "counter link"},
    {Indicator::circle, "object lamp"},      {Indicator::arow_l, "readiness arrow"},
    {Indicator::arow_r, "control arrow"},
};

struct StateWords {
    State state;
    std::string_view words;
};
constexpr StateWords kStateWords[] = {
    {State::black, "black"},
    {State::green, "green"},
    {State::red, "red"},
    {State::green_green, "both wires green"},
    {State::green_red, "gate wire green, output wire red"},
};

QString latin1(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

} // namespace

IndicatorNode::IndicatorNode(Indicator indicator, const IndicatorModel &model,
                             std::span<PictureControl *const> pictures)
    : QObject(pictures.front()->parentWidget()), indicator_(indicator), model_(model), slot_(pictures.front())
{
    for (PictureControl *picture : pictures)
        connect(picture, &PictureControl::shownChanged, this, [this](bool shown) {
            if (shown)
                pictureShown();
        });
}

QString IndicatorNode::name() const
{
    for (const IndicatorWords &entry : kIndicatorNames)
        if (entry.indicator == indicator_)
            return latin1(entry.name);
    return {};
}

QString IndicatorNode::stateText() const
{
    const auto state = model_.state(indicator_);
    if (!state)
        return {};
    for (const StateWords &entry : kStateWords)
        if (entry.state == *state)
            return latin1(entry.words);
    return {};
}

QWidget *IndicatorNode::slotParent() const { return slot_->parentWidget(); }

QRect IndicatorNode::screenRect() const { return {slot_->mapToGlobal(QPoint(0, 0)), slot_->size()}; }

void IndicatorNode::pictureShown()
{
    // One indicator shows exactly one picture: a picture coming into view is
    // a change of state.
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace lab3
